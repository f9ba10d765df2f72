// Fuzz target: arbitrary bytes through the DnaStarHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/DnaStarHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<DnaStarHandler>(data, size);
}
