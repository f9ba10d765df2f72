// Fuzz target: arbitrary bytes through the PirHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/PirHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<PirHandler>(data, size);
}
