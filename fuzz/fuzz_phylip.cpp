// Fuzz target: arbitrary bytes through the PhylipHandler reader (and back out through its writer).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/PhylipHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAlignmentReader<PhylipHandler>(data, size);
}
