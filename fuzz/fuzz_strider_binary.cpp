// Fuzz target: arbitrary bytes through the StriderBinaryHandler reader (and back out as FASTA).
#include "fuzz/ReaderFuzz.h"
#include "conversion/formats/StriderBinaryHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlainReader<StriderBinaryHandler>(data, size);
}
