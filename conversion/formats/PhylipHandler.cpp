/*
 * Reads and writes interleaved PHYLIP alignments. GetSeqCount takes the number at the start of the
 * first line, filtered by PlausibleCount, and stores it in m_nSeqCount. GetSeqArray skips that
 * line and reads blocks of count lines through AddLine: lines of the first block are split into a
 * 10-character name and text, and lines of later blocks are all text. PutSeqArray aligns the
 * texts, turns gap characters into hyphens, makes the names unique and writes the header and the
 * 50-column blocks.
 */
#include "conversion/formats/PhylipHandler.h"

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

namespace
{
const int kNameField = 10;
const int kBlockColumns = 50;
const int kGroupColumns = 10;

// PHYLIP programs read "." as "the same as the first sequence" and drop
// spaces, so a gap written as "." or " " would change the alignment; every
// gap character ("~", ".", " ") is written as "-".
void WriteGapsAsHyphens(CString& strText)
{
    const int nLength = strText.GetLength();
    // The characters are changed in place; ReleaseBuffer(nLength) keeps the length, since no
    // character is removed.
    char* p = strText.GetBuffer(nLength);
    for (int i = 0; i < nLength; ++i)
    {
        if (p[i] == '~' || p[i] == '.' || p[i] == ' ')
            p[i] = '-';
    }
    strText.ReleaseBuffer(nLength);
}
} // namespace

PhylipHandler::PhylipHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(-1)
{
}

PhylipHandler::~PhylipHandler() = default;

int PhylipHandler::GetSeqCount()
{
    CString strLine;
    m_pFile->SeekToBegin();
    int nCount = 0;
    // An empty file leaves the count at 0.
    if (m_pFile->ReadString(strLine))
        nCount = alignment::LeadingInt(strLine);
    m_nSeqCount = alignment::PlausibleCount(nCount, m_pFile->GetLength());
    return m_nSeqCount;
}

void PhylipHandler::AddLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock)
{
    if (!bFirstBlock)
    {
        pSeq->m_strSequence += strLine;
        return;
    }
    // "human     ACGT" gives the name "human" (trailing spaces trimmed) and the text "ACGT".
    pSeq->m_strSequence += CheckedMid(strLine, kNameField);
    CString strName = strLine.Left(kNameField);
    strName.TrimRight();
    pSeq->m_strName = strName;
}

int PhylipHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;
    const int nFirst = AppendRecords(pArray, nCount);

    CString strLine;
    m_pFile->SeekToBegin();
    // The header line was already read for the count, so it is skipped here.
    m_pFile->ReadString(strLine);
    BeginProgress();
    bool bFirstBlock = true;
    bool bEnd = false;
    while (!bEnd && m_pFile->ReadString(strLine))
    {
        // Empty lines are skipped only where a block would start; inside a block, an empty line is
        // still taken as a record's line.
        if (strLine.IsEmpty())
            continue;
        StepProgress();
        AddLine(GetSequenceAt(pArray, nFirst), strLine, bFirstBlock);
        for (int i = 1; i < nCount; ++i)
        {
            if (!m_pFile->ReadString(strLine))
            {
                bEnd = true;
                break;
            }
            StepProgress();
            AddLine(GetSequenceAt(pArray, nFirst + i), strLine, bFirstBlock);
        }
        // After the first block, names are no longer touched.
        bFirstBlock = false;
    }
    EndProgress();

    FinishAppended(pArray, nFirst, nCount);
    return nCount;
}

int PhylipHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 0))
        return 0;
    CStringArray arrTexts;
    const int nColumns = ProcessAlignment(arrTexts, pArray);
    if (nColumns < 1)
        return 0;
    const int nCount = static_cast<int>(pArray->GetSize());
    alignment::FitTexts(arrTexts, nCount, nColumns);
    for (int i = 0; i < nCount; ++i)
        WriteGapsAsHyphens(arrTexts[i]);

    CStringArray arrNames;
    MakeUniqueNames(arrNames, pArray, 8);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    CString strLine;
    // The two numbers never run together: from 1,000,000 columns on the
    // second one is set off by a blank instead of its 7-character field.
    strLine.Format(nColumns < 1000000 ? "%5d%7d\n" : "%5d %d\n", nCount, nColumns);
    out.Append(strLine);
    for (int nStart = 0; nStart < nColumns; nStart += kBlockColumns)
    {
        const int nEnd = nStart + kBlockColumns < nColumns ? nStart + kBlockColumns : nColumns;
        for (int i = 0; i < nCount; ++i)
        {
            if (nStart == 0)
            {
                // "%-10.10s" pads or cuts each name to exactly 10 characters.
                strLine.Format("%-10.10s", (LPCTSTR)arrNames[i]);
                out.Append(strLine);
            }
            else
            {
                // Nine spaces, plus the space the group loop adds before every group that does not
                // start at column 0, put later blocks' text in column 10, as the names do in the
                // first block.
                out.Append("         ");
            }
            const char* pText = arrTexts[i];
            for (int nGroup = nStart; nGroup < nEnd; nGroup += kGroupColumns)
            {
                // The test is against 0, not nStart, so that the first group of a later block also
                // gets a leading space for the indent above.
                if (nGroup != 0)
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
