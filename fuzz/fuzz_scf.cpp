// Fuzz target: arbitrary bytes through the SCF reader.
#include "fuzz/TraceFuzz.h"
#include "conversion/traces/ScfHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzTraceReader<ScfHandler>(data, size, false);
}
