// Fuzz target: arbitrary bytes through the DnasisHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/DnasisHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<DnasisHandler>(data, size);
}
