#include "conversion/traces/AbiHandler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "conversion/traces/TraceSource.h"

namespace
{
const uint64_t kHeaderCountOffset = 18;
const uint64_t kHeaderDirectoryOffset = 26;
const size_t kEntrySize = 28;
const size_t kEntriesPerChunk = 512;
const char kUsualOrder[4] = {'G', 'A', 'T', 'C'};

// One directory entry, kept in file byte order; the accessors convert.
struct AbiEntry
{
    uint8_t raw[kEntrySize];

    int32_t Number() const { return int32_t(TraceBE32(raw + 4)); }
    int16_t ElementSize() const { return int16_t(TraceBE16(raw + 10)); }
    int32_t Count() const { return int32_t(TraceBE32(raw + 12)); }
    int32_t DataSize() const { return int32_t(TraceBE32(raw + 16)); }
    uint32_t Offset() const { return TraceBE32(raw + 20); }
    // The offset field's bytes as they lie in the file (inline data).
    const uint8_t* Field() const { return raw + 20; }
    bool IsNamed(const char* tag) const { return std::memcmp(raw, tag, 4) == 0; }
};

// Scans the directory from its start and stops at the first entry for which
// match() is true. The entry count is limited to what the file can hold.
template <class Match>
bool ScanDirectory(TraceSource& src, Match match, AbiEntry& found)
{
    uint8_t field[4];
    if (src.ReadAt(kHeaderCountOffset, field, 4) != 4)
        return false;
    const int32_t nEntries = int32_t(TraceBE32(field));
    if (src.ReadAt(kHeaderDirectoryOffset, field, 4) != 4)
        return false;
    const uint64_t nFirst = TraceBE32(field);
    if (nEntries < 1)
        return false;
    const uint64_t nCount = std::min<uint64_t>(uint64_t(nEntries), src.Available(nFirst) / kEntrySize);

    std::vector<uint8_t> chunk(std::min<uint64_t>(nCount, kEntriesPerChunk) * kEntrySize);
    for (uint64_t nDone = 0; nDone < nCount;) {
        const size_t nTake = size_t(std::min<uint64_t>(nCount - nDone, kEntriesPerChunk));
        const size_t nGot = src.ReadAt(nFirst + nDone * kEntrySize, chunk.data(), nTake * kEntrySize) / kEntrySize;
        for (size_t i = 0; i < nGot; ++i) {
            std::memcpy(found.raw, chunk.data() + i * kEntrySize, kEntrySize);
            if (match(found))
                return true;
        }
        if (nGot < nTake)
            return false;
        nDone += nTake;
    }
    return false;
}

bool FindEntry(TraceSource& src, const char* tag, int32_t nNumber, AbiEntry& entry)
{
    return ScanDirectory(
        src, [&](const AbiEntry& e) { return e.IsNamed(tag) && e.Number() == nNumber; }, entry);
}

// Copies up to nCount bytes of an entry's data into pDest. Data of 4 bytes or
// less lies inside the offset field. Returns the bytes copied.
size_t ReadEntryData(TraceSource& src, const AbiEntry& entry, uint8_t* pDest, size_t nCount)
{
    const int32_t nSize = entry.DataSize();
    if (nSize >= 0 && nSize <= 4) {
        const size_t n = std::min<size_t>(nCount, 4);
        std::memcpy(pDest, entry.Field(), n);
        return n;
    }
    return src.ReadAt(entry.Offset(), pDest, nCount);
}

// Text of nBytes bytes of an entry's data, ending at the first zero byte. The
// count is limited to the file's length; missing bytes read as zero.
CString ReadText(TraceSource& src, const AbiEntry& entry, int64_t nBytes)
{
    const size_t n = size_t(std::clamp<int64_t>(nBytes, 0, int64_t(std::min<uint64_t>(src.Length(), INT64_MAX))));
    std::vector<char> buffer(n + 1, '\0');
    ReadEntryData(src, entry, reinterpret_cast<uint8_t*>(buffer.data()), n);
    return CString(buffer.data());
}

// Base calls of a PBAS entry: element count characters, of which data size
// bytes are read.
CString ReadBaseCalls(TraceSource& src, const AbiEntry& entry)
{
    return ReadText(src, entry, std::min<int64_t>(entry.Count(), entry.DataSize()));
}

// 16-bit values of a DATA or PLOC entry in host order, in a new array of at
// least nMinCount values (zero past the entry's own). Null when the element
// count is negative or larger than the file could hold.
uint16_t* ReadValues(TraceSource& src, const AbiEntry& entry, int64_t nMinCount)
{
    const int64_t nCount = entry.Count();
    if (nCount < 0 || uint64_t(nCount) > src.Length() / 2)
        return nullptr;
    const size_t nAlloc = size_t(std::max(nCount, nMinCount));
    uint16_t* pValues = new uint16_t[nAlloc]();
    const size_t nBytes = size_t(std::clamp<int64_t>(entry.DataSize(), 0, nCount * 2));
    auto* pBytes = reinterpret_cast<uint8_t*>(pValues);
    ReadEntryData(src, entry, pBytes, nBytes);
    for (int64_t i = 0; i < nCount; ++i)
        pValues[i] = TraceBE16(pBytes + 2 * i);
    return pValues;
}

// Stores a new array in the host's record. Whatever was stored there is
// the host's and stays untouched: a host may keep the arrays of an earlier
// call, or store buffers of its own.
void Store(uint16_t*& pSlot, uint16_t* pNew)
{
    pSlot = pNew;
}

// The four dye letters in file order (DATA 9 to 12).
void ReadChannelOrder(TraceSource& src, char order[4])
{
    AbiEntry entry;
    if (FindEntry(src, "FWO_", 1, entry))
        std::memcpy(order, entry.Field(), 4);
    else
        std::memcpy(order, kUsualOrder, 4);
}

// Length-prefixed string: element size x element count bytes at the data
// offset, ending at the first zero byte; the length byte stays in front.
int StringRead(TraceSource& src, const char* tag, int32_t nNumber, CString& strDest)
{
    strDest.Empty();
    AbiEntry entry;
    if (!FindEntry(src, tag, nNumber, entry))
        return 0;
    strDest = ReadText(src, entry, int64_t(entry.ElementSize()) * entry.Count());
    return strDest.GetLength();
}

void StringReadBlanked(TraceSource& src, const char* tag, int32_t nNumber, CString& strDest)
{
    if (StringRead(src, tag, nNumber, strDest) > 0)
        strDest.SetAt(0, ' ');
}
} // namespace

AbiHandler::AbiHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

CString AbiHandler::CleanName(const CString& strTitle)
{
    CString strName = strTitle;
    const int nBullet = strName.Find(char(0x95));
    if (nBullet >= 0)
        strName.SetAt(nBullet, '_');
    int nStops = 0;
    for (int i = 1; i < strName.GetLength(); ++i)
        if (strName.GetAt(i) == '.')
            ++nStops;
    if (nStops >= 2)
        strName.SetAt(strName.Find('.'), '_');
    return strName;
}

CString AbiHandler::ReadSequenceText(TraceSource& src)
{
    AbiEntry entry;
    if (!ScanDirectory(src, [](const AbiEntry& e) { return e.IsNamed("PBAS"); }, entry))
        return CString();
    return ReadText(src, entry, entry.Count());
}

int AbiHandler::ReadTraceData(TraceSource& src, TRACEDATA2* pData)
{
    AbiEntry entry;
    pData->m_strBases = FindEntry(src, "PBAS", 1, entry) ? ReadBaseCalls(src, entry) : CString();
    pData->m_strCalledBases = FindEntry(src, "PBAS", 2, entry) ? ReadBaseCalls(src, entry) : CString();

    char order[4];
    ReadChannelOrder(src, order);

    uint16_t** channels[4] = {&pData->m_pTraceG, &pData->m_pTraceA, &pData->m_pTraceT, &pData->m_pTraceC};
    for (int k = 0; k < 4; ++k) {
        int nNumber = -1;
        for (int i = 0; i < 4; ++i)
            if (order[i] == kUsualOrder[k])
                nNumber = 9 + i;
        if (nNumber < 0 || !FindEntry(src, "DATA", nNumber, entry))
            continue;
        // Every channel holds at least m_nPoints values, so that the points of
        // the G channel can be looked up in all four. (m_nPoints is this
        // file's G count, already checked, or the caller's own value.)
        const int64_t nMin = k == 0 ? 0 : std::max<int64_t>(pData->m_nPoints, 0);
        uint16_t* pValues = ReadValues(src, entry, nMin);
        if (!pValues)
            continue;
        Store(*channels[k], pValues);
        if (k == 0)
            pData->m_nPoints = entry.Count();
    }

    if (FindEntry(src, "PLOC", 1, entry))
        if (uint16_t* pPeaks = ReadValues(src, entry, pData->m_strBases.GetLength()))
            Store(pData->m_pPeaks, pPeaks);
    if (FindEntry(src, "PLOC", 2, entry))
        if (uint16_t* pPeaks = ReadValues(src, entry, pData->m_strCalledBases.GetLength()))
            Store(pData->m_pCalledPeaks, pPeaks);

    pData->ComputeMaxValue();
    return 1;
}

int AbiHandler::ReadTraceInfo(TraceSource& src, _TRACEINF* pInfo)
{
    StringReadBlanked(src, "SVER", 2, pInfo->m_strCallerVersion);
    StringReadBlanked(src, "SPAC", 2, pInfo->m_strBaseCaller);
    StringReadBlanked(src, "PDMF", 1, pInfo->m_strMobilityFile);
    StringReadBlanked(src, "SMPL", 1, pInfo->m_strSample);
    StringReadBlanked(src, "MTXF", 1, pInfo->m_strMatrixFile);
    StringReadBlanked(src, "CMNT", 1, pInfo->m_strComment);

    AbiEntry entry;
    if (FindEntry(src, "LANE", 1, entry))
        pInfo->m_strLane.Format("%d", int(TraceBE16(entry.Field())));
    if (FindEntry(src, "RUND", 1, entry)) {
        const uint8_t* b = entry.Field();
        pInfo->m_strRunDate.Format("%d/%d/%d", int(b[2]), int(b[3]), b[0] * 256 + b[1]);
    }
    if (FindEntry(src, "MODL", 1, entry)) {
        char model[5] = {};
        std::memcpy(model, entry.Field(), 4);
        pInfo->m_strMachine = model;
    }
    if (FindEntry(src, "SPAC", 1, entry)) {
        const uint32_t nBits = TraceBE32(entry.Field());
        float fSpacing;
        std::memcpy(&fSpacing, &nBits, sizeof fSpacing);
        pInfo->m_strPeakSpacing.Format("%f", double(fSpacing));
    }
    if (FindEntry(src, "S/N%", 1, entry)) {
        uint8_t bytes[8] = {};
        ReadEntryData(src, entry, bytes, sizeof bytes);
        char order[4];
        ReadChannelOrder(src, order);
        pInfo->m_strSignal.Format("%c:%d %c:%d %c:%d %c:%d",
                                  order[0], int(TraceBE16(bytes)), order[1], int(TraceBE16(bytes + 2)),
                                  order[2], int(TraceBE16(bytes + 4)), order[3], int(TraceBE16(bytes + 6)));
    }
    if (FindEntry(src, "DATA", 9, entry))
        pInfo->m_strDataRange.Format("%d to %d", 1, int(entry.Count()));

    pInfo->m_strMobilityFile.TrimLeft();
    pInfo->m_strBaseCaller.TrimLeft();
    pInfo->m_strCallerVersion.TrimLeft();
    pInfo->m_strSample.TrimLeft();
    pInfo->m_strMatrixFile.TrimLeft();
    pInfo->m_strComment.TrimLeft();
    pInfo->m_strMachine.TrimLeft();
    return 1;
}

int AbiHandler::GetSeqArray(CPtrArray* pArray)
{
    auto* pSeq = new CSequence;
    pArray->Add(pSeq);
    pSeq->m_strName = CleanName(GetFileTitleFromPath(m_pFile->GetFilePath()));
    pSeq->m_strDescription = "ABI sequencer data";
    FileTraceSource src(m_pFile);
    pSeq->m_strSequence = ReadSequenceText(src);
    CallsAsSequence(pSeq->m_strSequence);
    pSeq->m_nLength = pSeq->m_strSequence.GetLength();
    pSeq->m_nType = SEQTYPE_DNA;
    pSeq->m_nFlags |= SEQFLAG_TRACE;
    return 1;
}

int AbiHandler::GetTraceData(TRACEDATA2* pData)
{
    FileTraceSource src(m_pFile);
    return ReadTraceData(src, pData);
}

int AbiHandler::GetTraceInfo(_TRACEINF* pInfo)
{
    pInfo->m_strTraceFile = m_pFile->GetFileName();
    FileTraceSource src(m_pFile);
    return ReadTraceInfo(src, pInfo);
}
