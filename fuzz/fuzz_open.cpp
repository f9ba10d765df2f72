// Arbitrary bytes through CSeqio::Open for reading: recognition, the handler
// the catalogue picks, its count, its reader and, for trace formats, the
// trace records. Every dialog and message box is answered by a fresh
// headless back end per input, so nothing blocks and nothing accumulates.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "conversion/Seqio.h"
#include "conversion/Sequence.h"
#include "conversion/traces/TraceData.h"
#include "platform/afx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitTesselonDll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char szPath[] = "/tmp/fuzz_open_XXXXXX";
    const int fd = mkstemp(szPath);
    if (fd < 0)
        return 0;
    size_t nDone = 0;
    while (nDone < size)
    {
        const ssize_t n = write(fd, data + nDone, size - nDone);
        if (n <= 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    close(fd);

    HeadlessBackend ui;
    ScopedBackend use(ui);
    CPtrArray arr;
    try
    {
        CSeqio seqio;
        if (seqio.Open(szPath, CFile::modeRead, -1, 0))
        {
            seqio.GetSeqCount();
            const int nFormat = seqio.GetFormat();
            if (seqio.IsRead(nFormat))
                seqio.GetSeqArray(&arr);
            if (seqio.IsTraceData(nFormat))
            {
                TRACEDATA2 data;
                _TRACEINF info;
                seqio.GetTraceData(&data);
                seqio.GetTraceInfo(&info);
            }
        }
    }
    catch (CException&)
    {
    }
    for (int i = 0; i < arr.GetSize(); ++i)
        delete static_cast<CSequence*>(arr[i]);
    std::remove(szPath);
    return 0;
}
