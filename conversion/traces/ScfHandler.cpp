#include "conversion/traces/ScfHandler.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "conversion/traces/TraceSource.h"

namespace
{
const size_t kHeaderSize = 128;
const uint64_t kBaseRecordSize = 12;   // per base, both layouts

struct ScfHeader
{
    uint32_t nSamples;
    uint32_t nSamplesOffset;
    uint32_t nBases;
    uint32_t nBasesOffset;
    uint32_t nSampleSize;
    double fVersion;
};

// A header cut short reads as zeros past its end.
ScfHeader ReadHeader(TraceSource& src)
{
    uint8_t b[kHeaderSize] = {};
    src.ReadAt(0, b, kHeaderSize);
    ScfHeader h;
    h.nSamples = TraceBE32(b + 4);
    h.nSamplesOffset = TraceBE32(b + 8);
    h.nBases = TraceBE32(b + 12);
    h.nBasesOffset = TraceBE32(b + 24);
    h.nSampleSize = TraceBE32(b + 40);
    h.fVersion = ScfHandler::ParseVersion(reinterpret_cast<const char*>(b + 36));
    return h;
}

bool IsVersion3(const ScfHeader& h)
{
    return !(h.fVersion < 3.0);
}

// Bases whose whole record lies inside the file: the most a reader can fill.
uint64_t BaseSlots(TraceSource& src, const ScfHeader& h)
{
    return std::min<uint64_t>(h.nBases, src.Available(h.nBasesOffset) / kBaseRecordSize);
}

// Version 2 layout: one 12-byte record per base, letter at byte 8. Records cut
// short are not read. pPeaks, when given, has BaseSlots() entries.
CString ReadBasesV2(TraceSource& src, const ScfHeader& h, uint16_t* pPeaks)
{
    const uint64_t nSlots = BaseSlots(src, h);
    std::vector<uint8_t> records(nSlots * kBaseRecordSize);
    const uint64_t nGot = src.ReadAt(h.nBasesOffset, records.data(), records.size()) / kBaseRecordSize;
    std::vector<char> letters(nGot + 1, '\0');
    for (uint64_t i = 0; i < nGot; ++i) {
        const uint8_t* pRecord = records.data() + i * kBaseRecordSize;
        letters[i] = char(pRecord[8]);
        if (pPeaks)
            pPeaks[i] = uint16_t(TraceBE32(pRecord));
    }
    return CString(letters.data());
}

// Version 3 layout: all peak indexes, then the probabilities, the letters and
// the spare bytes grouped per field. Data cut short gives no letters.
CString ReadBasesV3(TraceSource& src, const ScfHeader& h, uint16_t* pPeaks)
{
    const uint64_t n = h.nBases;
    const uint64_t nAvailable = src.Available(h.nBasesOffset);
    if (n * 4 > nAvailable)
        return CString();
    if (pPeaks) {
        const uint64_t nSlots = BaseSlots(src, h);
        std::vector<uint8_t> indexes(n * 4);
        src.ReadAt(h.nBasesOffset, indexes.data(), indexes.size());
        for (uint64_t i = 0; i < nSlots; ++i)
            pPeaks[i] = uint16_t(TraceBE32(indexes.data() + 4 * i));
    }
    if (n * kBaseRecordSize > nAvailable)
        return CString();
    std::vector<char> letters(n + 1, '\0');
    src.ReadAt(h.nBasesOffset + 8 * n, letters.data(), n);
    return CString(letters.data());
}

CString ReadBases(TraceSource& src, const ScfHeader& h, uint16_t* pPeaks)
{
    return IsVersion3(h) ? ReadBasesV3(src, h, pPeaks) : ReadBasesV2(src, h, pPeaks);
}

// Stores a new array in the host's record. Whatever was stored there is
// the host's and stays untouched: a host may keep the arrays of an earlier
// call, or store buffers of its own.
void Store(uint16_t*& pSlot, uint16_t* pNew)
{
    pSlot = pNew;
}

// Two running sums undo the second differences, in the stored width.
template <class T>
void UndoDifferences(std::vector<T>& values)
{
    for (int nPass = 0; nPass < 2; ++nPass) {
        T sum = 0;
        for (T& x : values) {
            sum = T(sum + x);
            x = sum;
        }
    }
}

// Version 2 layout: per point the A, C, G and T values, 1 or 2 bytes each.
// Points cut short are dropped.
void ReadSamplesV2(TraceSource& src, const ScfHeader& h, TRACEDATA2* pData)
{
    const uint32_t nSampleSize = h.fVersion < 2.0 ? 1 : h.nSampleSize;
    const uint64_t nWidth = nSampleSize == 1 ? 1 : 2;
    const uint64_t nPoint = 4 * nWidth;
    const uint64_t nPoints = std::min<uint64_t>(h.nSamples, src.Available(h.nSamplesOffset) / nPoint);
    std::vector<uint8_t> bytes(nPoints * nPoint);
    const uint64_t nGot = src.ReadAt(h.nSamplesOffset, bytes.data(), bytes.size()) / nPoint;

    uint16_t* channels[4] = {new uint16_t[nGot](), new uint16_t[nGot](), new uint16_t[nGot](), new uint16_t[nGot]()};
    for (uint64_t i = 0; i < nGot; ++i) {
        const uint8_t* p = bytes.data() + i * nPoint;
        for (int c = 0; c < 4; ++c)
            channels[c][i] = nWidth == 1 ? p[c] : TraceBE16(p + 2 * c);
    }
    Store(pData->m_pTraceA, channels[0]);
    Store(pData->m_pTraceC, channels[1]);
    Store(pData->m_pTraceG, channels[2]);
    Store(pData->m_pTraceT, channels[3]);
    pData->m_nPoints = int32_t(nGot);
}

template <class T>
uint16_t* DecodeChannel(const uint8_t* pBytes, uint64_t nPoints)
{
    std::vector<T> values(nPoints);
    for (uint64_t i = 0; i < nPoints; ++i)
        values[i] = sizeof(T) == 1 ? T(pBytes[i]) : T(TraceBE16(pBytes + 2 * i));
    UndoDifferences(values);
    uint16_t* pOut = new uint16_t[nPoints];
    std::copy(values.begin(), values.end(), pOut);
    return pOut;
}

// Version 3 layout: the A, C, G and T channels one after another, each
// stored as second differences. Answers 0, with no points, when cut short.
int ReadSamplesV3(TraceSource& src, const ScfHeader& h, TRACEDATA2* pData)
{
    const uint64_t nWidth = h.nSampleSize == 1 ? 1 : 2;
    const uint64_t nPoints = h.nSamples;
    if (nPoints * 4 * nWidth > src.Available(h.nSamplesOffset)) {
        pData->m_nPoints = 0;
        return 0;
    }
    std::vector<uint8_t> bytes(nPoints * nWidth);
    uint16_t** channels[4] = {&pData->m_pTraceA, &pData->m_pTraceC, &pData->m_pTraceG, &pData->m_pTraceT};
    for (int c = 0; c < 4; ++c) {
        if (src.ReadAt(h.nSamplesOffset + c * bytes.size(), bytes.data(), bytes.size()) < bytes.size()) {
            pData->m_nPoints = 0;
            return 0;
        }
        Store(*channels[c], nWidth == 1 ? DecodeChannel<uint8_t>(bytes.data(), nPoints)
                                          : DecodeChannel<uint16_t>(bytes.data(), nPoints));
    }
    pData->m_nPoints = int32_t(nPoints);
    return 1;
}
} // namespace

ScfHandler::ScfHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

double ScfHandler::ParseVersion(const char* pField4)
{
    char text[5] = {};
    std::memcpy(text, pField4, 4);
    const char* p = text;
    const char* pEnd = text + std::strlen(text);
    while (p < pEnd && std::strchr(" \t\n\v\f\r", *p))
        ++p;
    if (p < pEnd && *p == '+' && (p + 1 == pEnd || p[1] != '-'))
        ++p;
    double fValue = 0.0;
    if (std::from_chars(p, pEnd, fValue).ec != std::errc())
        return 0.0;
    return fValue;
}

CString ScfHandler::ReadSequenceText(TraceSource& src)
{
    const ScfHeader h = ReadHeader(src);
    return ReadBases(src, h, nullptr);
}

int ScfHandler::ReadTraceData(TraceSource& src, TRACEDATA2* pData)
{
    const ScfHeader h = ReadHeader(src);

    const uint64_t nSlots = BaseSlots(src, h);
    uint16_t* pPeaks = new uint16_t[nSlots]();
    const CString strBases = ReadBases(src, h, pPeaks);
    uint16_t* pCalledPeaks = new uint16_t[nSlots];
    std::copy(pPeaks, pPeaks + nSlots, pCalledPeaks);
    Store(pData->m_pPeaks, pPeaks);
    Store(pData->m_pCalledPeaks, pCalledPeaks);
    pData->m_strBases = strBases;
    pData->m_strCalledBases = strBases;

    int nResult = 1;
    if (IsVersion3(h))
        nResult = ReadSamplesV3(src, h, pData);
    else
        ReadSamplesV2(src, h, pData);
    pData->ComputeMaxValue();
    return nResult;
}

int ScfHandler::GetSeqArray(CPtrArray* pArray)
{
    FileTraceSource src(m_pFile);
    CString strText = ReadSequenceText(src);
    CallsAsSequence(strText);
    auto* pSeq = new CSequence;
    pSeq->m_strName = GetFileTitleFromPath(m_pFile->GetFilePath());
    pSeq->m_strDescription = "SCF Sequencer data";
    pSeq->m_strSequence = strText;
    pSeq->m_nLength = strText.GetLength();
    pSeq->m_nType = SEQTYPE_DNA;
    pSeq->m_nFlags |= SEQFLAG_TRACE;
    pArray->Add(pSeq);
    return 1;
}

int ScfHandler::GetTraceData(TRACEDATA2* pData)
{
    FileTraceSource src(m_pFile);
    return ReadTraceData(src, pData);
}
