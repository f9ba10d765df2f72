/*
 * Both sources clamp each read to their length and report how many bytes were copied. The file
 * source switches its CFile to binary mode for its own lifetime and restores the earlier mode when
 * destroyed.
 */
#include "conversion/traces/TraceSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/afx.h"

size_t MemoryTraceSource::ReadAt(uint64_t nOffset, void* pDest, size_t nCount)
{
    if (nOffset >= m_nSize || nCount == 0)
        return 0;
    // With size 10, offset 8 and count 5, two bytes are copied and 2 is returned.
    const size_t n = size_t(std::min<uint64_t>(nCount, m_nSize - nOffset));
    std::memcpy(pDest, m_pData + nOffset, n);
    return n;
}

FileTraceSource::FileTraceSource(CFile* pFile)
    : m_pFile(pFile), m_nLength(pFile->GetLength()), m_bWasText(pFile->IsTextMode())
{
    m_pFile->SetTextMode(FALSE);
}

FileTraceSource::~FileTraceSource()
{
    m_pFile->SetTextMode(m_bWasText);
}

size_t FileTraceSource::ReadAt(uint64_t nOffset, void* pDest, size_t nCount)
{
    if (nOffset >= m_nLength || nCount == 0)
        return 0;
    nCount = size_t(std::min<uint64_t>(nCount, m_nLength - nOffset));
    m_pFile->Seek(LONGLONG(nOffset), CFile::begin);
    size_t nDone = 0;
    auto* pOut = static_cast<uint8_t*>(pDest);
    while (nDone < nCount) {
        // Each request is capped well below UINT_MAX so it fits Read's UINT count. A read that
        // returns 0 ends the loop with what was gathered so far.
        const UINT nChunk = UINT(std::min<size_t>(nCount - nDone, UINT_MAX / 2));
        const UINT nGot = m_pFile->Read(pOut + nDone, nChunk);
        if (nGot == 0)
            break;
        nDone += nGot;
    }
    return nDone;
}

void CallsAsSequence(CString& strCalls)
{
    strCalls.Replace('-', 'N');
}
