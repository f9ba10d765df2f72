// Fuzz target: arbitrary bytes through the ClustalHandler reader (and back out through its writer).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/ClustalHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAlignmentReader<ClustalHandler>(data, size);
}
