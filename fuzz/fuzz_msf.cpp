// Fuzz target: arbitrary bytes through the MsfHandler reader (and back out through its writer).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/MsfHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAlignmentReader<MsfHandler>(data, size);
}
