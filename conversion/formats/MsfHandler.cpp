/*
 * Reads and writes GCG MSF multiple alignments. GetSeqCount counts the "Name:" lines up to the
 * "//" line that ends the header. GetSeqArray appends that many records, takes their names from
 * the header, and then reads the blocks after "//". Each block starts at a line that begins with
 * the first record's name, and its lines are handed to records 0, 1, ... in order. PutSeqArray
 * aligns the records' texts and computes each record's checksum and the total; it then writes the
 * header, one "Name:" line per record, "//" and the 50-column blocks. m_nSeqCount holds the last
 * count, set by both counting and export.
 */
#include "conversion/formats/MsfHandler.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

namespace
{
// A block of 50 columns is printed as five groups of ten; a last block of, say, 23 columns gives
// groups of 10, 10 and 3.
const int kBlockColumns = 50;
const int kGroupColumns = 10;
const int kNameChars = 10;      // characters of a name that are printed

bool BeginsWith(const CString& strLine, const char* lpszPrefix, int nPrefix)
{
    // A line shorter than the prefix is rejected before comparing; with an nPrefix of 0 every line
    // matches.
    return strLine.GetLength() >= nPrefix && strncmp(strLine, lpszPrefix, static_cast<size_t>(nPrefix)) == 0;
}

bool IsEndOfHeader(const CString& strLine)
{
    return BeginsWith(strLine, "//", 2);
}

void TrimLeadingSpace(CString& strLine)
{
    strLine.TrimLeft();
}

CString PadRight(const CString& str, int nWidth)
{
    if (str.GetLength() >= nWidth)
        return str;
    // A string already at least nWidth long comes back unchanged, not cut: "AB" with width 12
    // gains 10 spaces.
    return str + CString(' ', nWidth - str.GetLength());
}
} // namespace

MsfHandler::MsfHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(0)
{
}

MsfHandler::~MsfHandler() = default;

int MsfHandler::GetSeqCount()
{
    // The count restarts at each call, and it is answered only when a "//" line is found; a file
    // without one gives 0, however many "Name:" lines it holds.
    m_nSeqCount = 0;
    m_pFile->SeekToBegin();
    CString strLine;
    while (m_pFile->ReadString(strLine))
    {
        if (IsEndOfHeader(strLine))
            return m_nSeqCount;
        if (strLine.Find("Name:") >= 0)
            ++m_nSeqCount;
    }
    return 0;
}

CString MsfHandler::NameOf(const CString& strLine, int nNamePos)
{
    // For " Name: seq1  Len: 50", the caller passes the position after "Name:" and one more
    // character, so the name is "seq1", cut at the next space.
    CString strName = CheckedMid(strLine, nNamePos);
    const int nSpace = strName.Find(' ');
    if (nSpace >= 0)
        strName = strName.Left(nSpace);
    return strName;
}

int MsfHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;
    const int nFirst = AppendRecords(pArray, nCount);

    // Names, from the header part.
    CString strLine;
    // The loop stops right after the "//" line, which leaves the file positioned where the block
    // scan below must begin.
    m_pFile->SeekToBegin();
    int nRecord = 0;
    while (m_pFile->ReadString(strLine))
    {
        if (IsEndOfHeader(strLine))
            break;
        const int nName = strLine.Find("Name:");
        if (nName >= 0)
            GetSequenceAt(pArray, nFirst + nRecord++)->m_strName = NameOf(strLine, nName + 6);
    }

    // Sequence text, from the blocks after "//".
    BeginProgress();
    // A block is found only by the first record's name at its start, after leading white space is
    // removed, so position rulers and other lines are passed over.
    const CString strKey = GetSequenceAt(pArray, nFirst)->m_strName;
    bool bEnd = false;
    while (!bEnd && m_pFile->ReadString(strLine))
    {
        if (strLine.IsEmpty())
            continue;
        StepProgress();
        TrimLeadingSpace(strLine);
        if (!BeginsWith(strLine, strKey, strKey.GetLength()))
            continue;
        // Once a block starts, the next nCount - 1 lines go to records 1, 2, ... without any test
        // of their names.
        for (int i = 0;;)
        {
            const int nSpace = strLine.Find(' ');
            if (nSpace < 0)
                ReportIndexError(IDS_INDEX_ERROR);
            GetSequenceAt(pArray, nFirst + i)->m_strSequence += CheckedMid(strLine, nSpace);
            if (++i >= nCount)
                break;
            // The end of the file in the middle of a block also stops the outer loop.
            if (!m_pFile->ReadString(strLine))
            {
                bEnd = true;
                break;
            }
            StepProgress();
            TrimLeadingSpace(strLine);
        }
    }
    EndProgress();

    FinishAppended(pArray, nFirst, nCount);
    return nCount;
}

// Weights run 1..57 and then start again. For "ac" the sum is 'A'(65)*1 + 'C'(67)*2 = 199;
// upper-casing makes case irrelevant, and the long long sum keeps long texts from overflowing
// before the modulo.
int MsfHandler::Checksum(const CString& strText, int nColumns)
{
    long long nSum = 0;
    int nWeight = 1;
    const char* p = strText;
    const int nEnd = nColumns < strText.GetLength() ? nColumns : strText.GetLength();
    for (int i = 0; i < nEnd; ++i)
    {
        nSum += static_cast<long long>(toupper(static_cast<unsigned char>(p[i]))) * nWeight;
        if (++nWeight > 57)
            nWeight = 1;
    }
    return static_cast<int>(nSum % 10000);
}

int MsfHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 0))
        return 0;
    const int nCount = static_cast<int>(pArray->GetSize());
    m_nSeqCount = nCount;
    // The header's type letter comes from the first record: with none there
    // is no alignment to describe, so no file is made.
    if (nCount == 0)
        return 0;

    CStringArray arrNames;
    MakeUniqueNames(arrNames, pArray, 8);

    CStringArray arrTexts;
    const int nColumns = ProcessAlignment(arrTexts, pArray);
    // A cancelled alignment is caught before the file is opened, so no file is created.
    if (alignment::IsCancelled(nColumns, arrTexts, nCount))
        return 0;
    alignment::FitTexts(arrTexts, nCount, nColumns);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    int nTotal = 0;
    std::vector<int> arrChecks(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        // The dots are put in before the checksum, so each checksum matches the text as written.
        alignment::ReplaceNonLetters(arrTexts[i], '.');
        const int nCheck = Checksum(arrTexts[i], nColumns);
        arrChecks[static_cast<size_t>(i)] = nCheck;
        nTotal = (nTotal + nCheck) % 10000;
    }

    const char cType = GetSequenceAt(pArray, 0)->m_nType == SEQTYPE_PROTEIN ? 'P' : 'N';
    const CString strDate = CTime::GetCurrentTime().Format("%B %d, %Y  %H:%M");

    PlainWriter out(m_pFile);
    CString strLine;
    strLine.Format("%s  MSF: %d  Type: %c  %s  Check: %d ..\n\n",
                   (LPCTSTR)m_pFile->GetFileName(), nColumns, cType, (LPCTSTR)strDate, nTotal);
    out.Append(strLine);
    for (int i = 0; i < nCount; ++i)
    {
        // "%-17.10s" prints at most 10 characters of the name, padded to 17.
        strLine.Format(" Name: %-17.10sLen: %5d  Check: %-6dWeight:   1.00\n",
                       (LPCTSTR)arrNames[i], nColumns, arrChecks[static_cast<size_t>(i)]);
        out.Append(strLine);
    }
    out.Append("\n//\n\n");

    // Name columns are the same in every block: build them once.
    for (int i = 0; i < nCount; ++i)
        arrNames[i] = PadRight(arrNames[i].Left(kNameChars), 12);

    for (int nStart = 0; nStart < nColumns; nStart += kBlockColumns)
    {
        const int nEnd = nStart + kBlockColumns < nColumns ? nStart + kBlockColumns : nColumns;
        for (int i = 0; i < nCount; ++i)
        {
            out.Append(arrNames[i]);
            const char* pText = arrTexts[i];
            for (int nGroup = nStart; nGroup < nEnd; nGroup += kGroupColumns)
            {
                // A space goes before every group of a block except its first.
                if (nGroup != nStart)
                    out.Append(" ");
                const int nGroupEnd = nGroup + kGroupColumns < nEnd ? nGroup + kGroupColumns : nEnd;
                out.Append(pText + nGroup, static_cast<size_t>(nGroupEnd - nGroup));
            }
            out.Append("\n");
        }
        out.Append("\n");
    }
    out.Flush();
    return 1;
}
