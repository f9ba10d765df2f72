/*
 * Owns the arrays of one chromatogram record. The constructor nulls every pointer, and the
 * destructor and move assignment release them through Free. A move hands all six arrays and both
 * strings to the target and leaves the source as if freshly constructed. ComputeMaxValue scans the
 * four channels once a reader has filled them.
 */
#include "conversion/traces/TraceData.h"

#include <algorithm>
#include <utility>

TRACEDATA2::TRACEDATA2()
    : m_nPoints(0), m_nMaxValue(0),
      m_pTraceG(nullptr), m_pTraceA(nullptr), m_pTraceT(nullptr), m_pTraceC(nullptr),
      m_pPeaks(nullptr), m_pCalledPeaks(nullptr)
{
}

TRACEDATA2::~TRACEDATA2()
{
    Free();
}

// Delegating to the default constructor first gives the move assignment null pointers, so its Free
// call has nothing to release.
TRACEDATA2::TRACEDATA2(TRACEDATA2&& other) noexcept
    : TRACEDATA2()
{
    *this = std::move(other);
}

TRACEDATA2& TRACEDATA2::operator=(TRACEDATA2&& other) noexcept
{
    // A self-move would otherwise free the record's own arrays and then take over the nulls that
    // Free left.
    if (this == &other)
        return *this;
    Free();
    m_nPoints = std::exchange(other.m_nPoints, 0);
    m_nMaxValue = std::exchange(other.m_nMaxValue, 0);
    m_pTraceG = std::exchange(other.m_pTraceG, nullptr);
    m_pTraceA = std::exchange(other.m_pTraceA, nullptr);
    m_pTraceT = std::exchange(other.m_pTraceT, nullptr);
    m_pTraceC = std::exchange(other.m_pTraceC, nullptr);
    m_strBases = other.m_strBases;
    m_strCalledBases = other.m_strCalledBases;
    other.m_strBases.Empty();
    other.m_strCalledBases.Empty();
    m_pPeaks = std::exchange(other.m_pPeaks, nullptr);
    m_pCalledPeaks = std::exchange(other.m_pCalledPeaks, nullptr);
    return *this;
}

void TRACEDATA2::Free()
{
    delete[] m_pTraceG;
    delete[] m_pTraceA;
    delete[] m_pTraceT;
    delete[] m_pTraceC;
    delete[] m_pPeaks;
    delete[] m_pCalledPeaks;
    m_pTraceG = m_pTraceA = m_pTraceT = m_pTraceC = nullptr;
    m_pPeaks = m_pCalledPeaks = nullptr;
    m_nPoints = 0;
    m_nMaxValue = 0;
    m_strBases.Empty();
    m_strCalledBases.Empty();
}

void TRACEDATA2::ComputeMaxValue()
{
    m_nMaxValue = 0;
    // Kept 64-bit so subtracting 100 cannot overflow. With 250 points k is 150 and points 0 to 149
    // are scanned; with 100 points k is 0 and the value stays 0.
    const int64_t k = int64_t(m_nPoints) - 100;
    if (k < 1 || !m_pTraceG || !m_pTraceA || !m_pTraceT || !m_pTraceC)
        return;
    uint16_t best = 0;
    for (int64_t i = 0; i < k; ++i) {
        best = std::max({best, m_pTraceG[i], m_pTraceA[i], m_pTraceT[i], m_pTraceC[i]});
    }
    m_nMaxValue = best;
}
