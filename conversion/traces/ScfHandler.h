#pragma once
// Reader of SCF chromatogram files (Standard Chromatogram Format, versions 1
// to 3). Read-only; one record per file; no run information.
//
// Implementation notes:
//  - The version field ("3.00", "2.02", ...) is read as a decimal number:
//    below 3.0 the version 2 layout (per-base 12-byte records, interleaved
//    samples), otherwise the version 3 layout (fields grouped per kind,
//    channels one after another, stored as second differences).
//  - Below version 2.0 the samples are 1 byte whatever the header says. In
//    the version 3 layout a sample size of exactly 1 means 8-bit values and
//    anything else 16-bit values; second differences are undone in that
//    width, wrapping around.
//  - Peak positions are cut to their low 16 bits.
//  - Clip points, comments, code set, private data and base probabilities are
//    not read. The record's name is the file title as it stands.
//  - Base letters are taken as stored in the trace data; io_lib, for one,
//    writes an N call as '-', which the record's sequence turns into 'N'
//    (a '-' there would be taken for a gap and removed on export).
//  - Hostile files: counts are limited to what the file can hold before
//    anything is allocated. Version 3 base data cut short leaves the base
//    strings empty; version 3 samples cut short make GetTraceData answer 0
//    with no points; version 2 data cut short yields the bases and points that
//    are complete.
#include "conversion/FormatHandler.h"
#include "conversion/traces/TraceData.h"

class TraceSource;

class ScfHandler : public FormatHandler
{
public:
    ScfHandler(HVStdioFile* pFile, const char* lpszFileName);

    int GetSeqArray(CPtrArray* pArray) override;
    int GetTraceData(TRACEDATA2* pData) override;

    // The readers over any byte source (the operations above use the open
    // file).
    static CString ReadSequenceText(TraceSource& src);
    static int ReadTraceData(TraceSource& src, TRACEDATA2* pData);

    // The version field as a number, read as the C library reads a decimal
    // number from text (stops at the first character that cannot continue it).
    static double ParseVersion(const char* pField4);
};
