#pragma once
// Reader of ABI chromatogram files (ABIF: a big-endian header pointing to a
// directory of 28-byte tagged entries). Read-only; one record per file.
//
// Implementation notes:
//  - Offsets count from the first byte of the file; a file with a prefix in
//    front of the header (such as a MacBinary wrapper) is not read correctly.
//  - The record's sequence is the first PBAS entry of the directory, whatever
//    its number; m_strBases is PBAS 1 and m_strCalledBases PBAS 2, so a file
//    listing PBAS 2 first gives the record the as-called text. A '-' call
//    becomes 'N' in the record's sequence (not in the trace data).
//  - Channels: FWO_ 1 names the dyes of DATA 9 to 12 in file order; without
//    FWO_ the usual order GATC is taken. A dye letter that FWO_ does not name
//    leaves its channel missing.
//  - Data of 4 bytes or less lies inside the entry's offset field and is
//    taken from there.
//  - Nothing is cached: every operation re-reads the header and scans the
//    directory, so the operations may be called in any order.
//  - Hostile files: the directory count is limited to the entries the file can
//    hold, an entry whose element count cannot fit in the file counts as
//    missing, short data reads as zero bytes. Each channel array holds at least
//    m_nPoints values and each peak array at least one value per base of its
//    string, so a consumer indexing by those counts stays inside the arrays.
//  - Missing entries leave their destinations as they were, except the bases
//    (emptied) and the six length-prefixed strings of the run information
//    (emptied first).
#include "conversion/FormatHandler.h"
#include "conversion/traces/TraceData.h"

class TraceSource;

class AbiHandler : public FormatHandler
{
public:
    AbiHandler(HVStdioFile* pFile, const char* lpszFileName);

    int GetSeqArray(CPtrArray* pArray) override;
    int GetTraceData(TRACEDATA2* pData) override;
    int GetTraceInfo(_TRACEINF* pInfo) override;

    // The readers over any byte source (the operations above use the open
    // file). ReadTraceInfo fills everything but m_strTraceFile.
    static CString ReadSequenceText(TraceSource& src);
    static int ReadTraceData(TraceSource& src, TRACEDATA2* pData);
    static int ReadTraceInfo(TraceSource& src, _TRACEINF* pInfo);

    // Record name from a file title: a first Windows bullet (0x95) becomes an
    // underscore, and with two or more full stops after the first character
    // the first full stop becomes an underscore.
    static CString CleanName(const CString& strTitle);
};
