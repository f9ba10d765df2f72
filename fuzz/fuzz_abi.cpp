// Fuzz target: arbitrary bytes through the ABI reader.
#include "fuzz/TraceFuzz.h"
#include "conversion/traces/AbiHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        MemoryTraceSource src(data, size);
        _TRACEINF info;
        AbiHandler::ReadTraceInfo(src, &info);
    }
    return FuzzTraceReader<AbiHandler>(data, size, true);
}
