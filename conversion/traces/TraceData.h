#pragma once
// Chromatogram records handed to the host through CSeqio::GetTraceData and
// CSeqio::GetTraceInfo. The host constructs and destroys them; the readers
// only fill them.
//
// TRACEDATA2: the four fluorescence channels (always in the order G, A, T, C
// whatever the file stores), the base calls and their peak positions.
// Trace values are in host byte order. The peak arrays carry no count of
// their own: m_pPeaks has one entry per character of m_strBases and
// m_pCalledPeaks one per character of m_strCalledBases.
//
// Ownership: a reader allocates each array with new[] and stores it here; from
// then on the record owns it and frees it with delete[] in its destructor.
// A reader never frees a pointer it finds stored: a host that calls
// GetTraceData again on the same record frees (or keeps) the earlier arrays
// itself, for instance with Free() first.
// Records cannot be copied (two copies would free the same arrays); they can
// be moved.

#include <cstdint>

#include "conversion/TesselonExport.h"
#include "platform/afx.h"

struct TESSELON_API TRACEDATA2
{
    int32_t m_nPoints;            // sample points in each channel
    int32_t m_nMaxValue;          // largest value over points 0 .. m_nPoints-101
    uint16_t* m_pTraceG;
    uint16_t* m_pTraceA;
    uint16_t* m_pTraceT;
    uint16_t* m_pTraceC;
    CString m_strBases;           // base calls (edited calls for ABI)
    CString m_strCalledBases;     // base calls as made by the base caller
    uint16_t* m_pPeaks;           // sample index of each base of m_strBases
    uint16_t* m_pCalledPeaks;     // sample index of each base of m_strCalledBases

    TRACEDATA2();
    ~TRACEDATA2();
    TRACEDATA2(const TRACEDATA2&) = delete;
    TRACEDATA2& operator=(const TRACEDATA2&) = delete;
    TRACEDATA2(TRACEDATA2&& other) noexcept;
    TRACEDATA2& operator=(TRACEDATA2&& other) noexcept;

    // Frees every array and returns the record to its freshly constructed state.
    void Free();

    // Sets m_nMaxValue from the four channels: the largest value over points
    // 0 to m_nPoints-101 (the last 100 points are not looked at). Leaves 0 when
    // there are 100 points or fewer, or when any channel is missing.
    void ComputeMaxValue();
};

// Run information of an ABI file: thirteen display strings.
struct TESSELON_API _TRACEINF
{
    CString m_strTraceFile;       // file name without folder, extension kept
    CString m_strSample;
    CString m_strComment;
    CString m_strLane;
    CString m_strSignal;          // "G:120 A:85 T:60 C:143"
    CString m_strMobilityFile;
    CString m_strMatrixFile;
    CString m_strDataRange;       // "1 to 11500"
    CString m_strRunDate;         // month/day/year
    CString m_strMachine;
    CString m_strBaseCaller;
    CString m_strCallerVersion;
    CString m_strPeakSpacing;     // "%f"
};
