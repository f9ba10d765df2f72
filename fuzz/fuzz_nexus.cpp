// Fuzz target: arbitrary bytes through the NexusHandler reader (and back out through its writer).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/NexusHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAlignmentReader<NexusHandler>(data, size);
}
