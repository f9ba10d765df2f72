#pragma once
// Shared body of the trace fuzz targets: the bytes are read from memory by
// every reader operation, then once more through a file and the handler, so
// that the file-backed path is exercised too. The record must stay
// self-consistent: every channel holds m_nPoints values and every peak array
// one value per base; reading them all lets the sanitizers see any overrun.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "conversion/Seqio.h"
#include "conversion/traces/TraceData.h"
#include "conversion/traces/TraceSource.h"

inline void TouchTraceData(const TRACEDATA2& data)
{
    volatile unsigned sum = 0;
    for (const uint16_t* p : {data.m_pTraceG, data.m_pTraceA, data.m_pTraceT, data.m_pTraceC})
        if (p)
            for (int i = 0; i < data.m_nPoints; ++i)
                sum = sum + p[i];
    if (data.m_pPeaks)
        for (int i = 0; i < data.m_strBases.GetLength(); ++i)
            sum = sum + data.m_pPeaks[i];
    if (data.m_pCalledPeaks)
        for (int i = 0; i < data.m_strCalledBases.GetLength(); ++i)
            sum = sum + data.m_pCalledPeaks[i];
}

template <class THandler>
int FuzzTraceReader(const uint8_t* data, size_t size, bool bInfo)
{
    {
        MemoryTraceSource src(data, size);
        TRACEDATA2 trace;
        THandler::ReadTraceData(src, &trace);
        TouchTraceData(trace);
        trace.Free();   // readers never free what a record holds: the host does
        THandler::ReadTraceData(src, &trace);
        TouchTraceData(trace);
        THandler::ReadSequenceText(src);
    }

    char szIn[] = "/tmp/fuzz_trace_in_XXXXXX";
    const int fd = mkstemp(szIn);
    if (fd < 0)
        return 0;
    size_t nDone = 0;
    while (nDone < size) {
        const ssize_t n = write(fd, data + nDone, size - nDone);
        if (n <= 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    close(fd);
    CPtrArray arr;
    try {
        CSeqio seqio;
        HVStdioFile* pFile = new HVStdioFile(szIn, CFile::modeRead);
        seqio.SelectMode(pFile);   // may pick text mode; the readers must not care
        THandler handler(pFile, szIn);
        handler.GetSeqArray(&arr);
        TRACEDATA2 trace;
        handler.GetTraceData(&trace);
        TouchTraceData(trace);
        if (bInfo) {
            _TRACEINF info;
            handler.GetTraceInfo(&info);
        }
    } catch (CException&) {
    }
    for (int i = 0; i < arr.GetSize(); ++i)
        delete static_cast<CSequence*>(arr[i]);
    std::remove(szIn);
    return 0;
}
