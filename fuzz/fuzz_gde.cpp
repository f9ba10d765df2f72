// Fuzz target: arbitrary bytes through the GdeHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/GdeHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<GdeHandler>(data, size);
}
