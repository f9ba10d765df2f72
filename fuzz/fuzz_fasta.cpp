// Fuzz target: arbitrary bytes through the FastaHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/FastaHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<FastaHandler>(data, size);
}
