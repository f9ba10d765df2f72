/*
 * Reads DCSE alignments. ReadHeader checks the first line and sets the alignment length L, and
 * GetSeqCount counts the later lines at least L long that are not annotation. GetSeqArray appends
 * that many records and fills them from lines at least L + 8 long, cutting each into a sequence
 * area and a name at offsets derived from L. FilterResidues then keeps residue letters and gaps
 * before each record is measured and classified.
 */
#include "conversion/formats/DcseHandler.h"

#include "platform/TextNumbers.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool IsAnnotation(const CString& strLine)
{
    return strLine.Find("Helix numbering") >= 0;
}

// Index arithmetic on the alignment length in 64 bits, clamped to int, so a
// header such as "0 2000000000" cannot overflow.
int ClampedIndex(long long n)
{
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}
} // namespace

DcseHandler::DcseHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nAlignLength(0)
{
}

DcseHandler::~DcseHandler() = default;

BOOL DcseHandler::ReadHeader()
{
    m_pFile->SeekToBegin();
    CString strLine;
    // A missing or empty first line makes the file invalid.
    if (!m_pFile->ReadString(strLine) || strLine.IsEmpty())
        return FALSE;

    strLine.TrimLeft();
    const char cFirst = CheckedGetAt(strLine, 0);
    // An optional leading letter may only be P, D or R in either case; a first line starting with
    // a digit has no letter to check.
    if (std::isalpha(static_cast<unsigned char>(cFirst)))
    {
        const char cUpper = static_cast<char>(std::toupper(static_cast<unsigned char>(cFirst)));
        if (cUpper != 'P' && cUpper != 'D' && cUpper != 'R')
            return FALSE;
        strLine = strLine.Mid(1);
        strLine.TrimLeft();
    }

    // Words separated by blanks only.
    std::vector<CString> words;
    const char* p = strLine;
    // Words are split on spaces only, and a third word fails at once.
    while (*p)
    {
        while (*p == ' ')
            p++;
        if (!*p)
            break;
        const char* pStart = p;
        while (*p && *p != ' ')
            p++;
        words.emplace_back(pStart, static_cast<int>(p - pStart));
        if (words.size() > 2)
            return FALSE;
    }
    if (words.size() != 2)
        return FALSE;

    const int nFirst = AtoiSaturated(words[0]);
    const int nLast = AtoiSaturated(words[1]);
    // "P 1 1500" gives L = 1499; the checks keep L at 1 or more.
    if (nFirst < 0 || nLast < 1 || nFirst >= nLast)
        return FALSE;
    m_nAlignLength = nLast - nFirst;
    return TRUE;
}

int DcseHandler::GetSeqCount()
{
    if (!ReadHeader())
        return 0;

    CString strLine;
    for (int i = 0; i < 3; i++)
        m_pFile->ReadString(strLine);

    BeginProgress();
    m_wndProgress.SetText("Scanning file %s", (const char*)m_pFile->GetFileTitle());
    int nCount = 0;
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            break;
        // The count only requires L characters, a lower bar than the L + 8 the reader uses.
        if (strLine.GetLength() >= m_nAlignLength && !IsAnnotation(strLine))
            nCount++;
    }
    EndProgress();
    return nCount;
}

int DcseHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;

    const int nBase = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; i++)
        pArray->Add(new CSequence);

    m_pFile->SeekToBegin();
    CString strLine;
    // The count left the file at its end, so the reader seeks back and skips the first line and
    // the three header lines again.
    for (int i = 0; i < 4; i++)
        m_pFile->ReadString(strLine);
    BeginProgress();

    const long long nL = m_nAlignLength;
    // With L = 100: lines under 108 characters are skipped, the area is the first 202 characters
    // and the name starts at index 209.
    const int nMinLength = ClampedIndex(nL + 8);
    const int nNameStart = ClampedIndex(2 * nL + 9);
    const int nAreaLength = ClampedIndex(2 * nL + 2);
    int k = 0;
    while (m_pFile->ReadString(strLine))
    {
        if (strLine.GetLength() < nMinLength || IsAnnotation(strLine))
            continue;
        StepProgress();
        // Every line read here also passed the count test, since L + 8 >= L, so k never runs past
        // nCount.
        CSequence* pSeq = GetSequenceAt(pArray, nBase + k);
        pSeq->m_strName = CheckedMid(strLine, nNameStart);
        pSeq->m_strSequence = strLine.Left(nAreaLength);
        k++;
    }
    EndProgress();

    // Only the records appended by this call are filtered and classified.
    for (int i = 0; i < nCount; i++)
    {
        CSequence* pSeq = GetSequenceAt(pArray, nBase + i);
        pSeq->m_strSequence = FilterResidues(pSeq->m_strSequence);
        pSeq->m_nLength = pSeq->m_strSequence.GetLength();
        pSeq->m_nType = ClassifySequence(pSeq->m_strSequence, pSeq->m_nLength);
    }
    return nCount;
}

CString DcseHandler::FilterResidues(const CString& strText)
{
    const int nLength = strText.GetLength();
    std::string out;
    out.reserve(static_cast<size_t>(nLength));
    const char* p = strText;
    for (int i = 0; i < nLength; i++)
    {
        const char c = p[i];
        // Lower-case 'o' is handled before the letter test, which rejects 'O' in either case.
        if (c == 'o')
        {
            out.push_back('-');
            continue;
        }
        const int u = std::toupper(static_cast<unsigned char>(c));
        // "ac.G-oJ" becomes "acG--": the dot and J are dropped and the 'o' becomes a gap.
        if (c == '-' || (u >= 'A' && u <= 'Z' && u != 'J' && u != 'O'))
            out.push_back(c);
    }
    return CString(out.data(), static_cast<int>(out.size()));
}
