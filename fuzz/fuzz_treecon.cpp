// Fuzz target: arbitrary bytes through the TreeConHandler reader (and back out through its writer).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/TreeConHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAlignmentReader<TreeConHandler>(data, size);
}
