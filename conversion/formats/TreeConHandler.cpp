/*
 * Reads and writes TreeCon alignments. Reading makes two passes: GetSeqCount reads the length
 * through ReadLength and walks name and sequence lines to count records, rejecting the file on a
 * long name or an early end. GetSeqArray then appends that many records, rereads from the start
 * and fills names and texts by the same rules before FinishAppended. Writing runs the shared
 * alignment processing, fits the texts to the column count and emits them through a PlainWriter.
 */
#include "conversion/formats/TreeConHandler.h"

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

namespace
{
const int kMaxName = 40;
const int kLineColumns = 60;

// Letters and "-" are what counts towards the alignment length.
int CountedCharacters(const CString& strLine)
{
    int nCount = 0;
    const int nLength = strLine.GetLength();
    const char* p = strLine;
    for (int i = 0; i < nLength; ++i)
    {
        // E.g. "AC-.G 12" counts 4 (A, C, -, G); the ".", the space and the digits do not.
        if (p[i] == '-' || alignment::IsAsciiLetter(p[i]))
            ++nCount;
    }
    return nCount;
}

void TrimBoth(CString& str)
{
    str.TrimLeft();
    str.TrimRight();
}
} // namespace

TreeConHandler::TreeConHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(-1)
{
}

TreeConHandler::~TreeConHandler() = default;

void TreeConHandler::NameError()
{
    ::MessageBox(nullptr, "TreeCon error: Sequence names cannot exceed 40 characters.", "Tesselon",
                 MB_OK | MB_ICONSTOP);
}

void TreeConHandler::EndError()
{
    ::MessageBox(nullptr, "Treecon error: Unexpected end of sequence.", "Tesselon", MB_OK | MB_ICONSTOP);
}

// From the start of the file: the alignment length of line 1, 0 when there is
// none (negative lengths count as none).
int TreeConHandler::ReadLength()
{
    CString strLine;
    m_pFile->SeekToBegin();
    if (!m_pFile->ReadString(strLine))
        return 0;
    const int nLength = alignment::LeadingInt(strLine);
    return nLength > 0 ? nLength : 0;
}

int TreeConHandler::GetSeqCount()
{
    const int nLength = ReadLength();
    if (nLength == 0)
        return 0;

    int nCount = 0;
    CString strLine;
    for (;;)
    {
        if (!m_pFile->ReadString(strLine))
            break;
        TrimBoth(strLine);
        // An empty line after trimming ends the list, as does the end of the file.
        if (strLine.IsEmpty())
            break;
        if (strLine.GetLength() > kMaxName)
        {
            NameError();
            return 0;
        }
        ++nCount;
        // Lines are taken whole, so the count can overshoot; e.g. length 100 in lines of 60
        // letters stops after two lines at 120.
        for (int nFound = 0; nFound < nLength;)
        {
            if (!m_pFile->ReadString(strLine))
            {
                EndError();
                return 0;
            }
            nFound += CountedCharacters(strLine);
        }
    }
    m_nSeqCount = nCount;
    return nCount;
}

int TreeConHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount < 1)
        return 0;
    // The records are appended first so that filling by index nFirst + i below stays within them.
    const int nFirst = AppendRecords(pArray, nCount);

    // Reading from the start again puts the file back at the first name line.
    const int nLength = ReadLength();
    if (nLength > 0)
    {
        BeginProgress();
        CString strLine;
        for (int i = 0;; ++i)
        {
            if (!m_pFile->ReadString(strLine))
            {
                EndProgress();
                break;
            }
            TrimBoth(strLine);
            if (strLine.IsEmpty())
            {
                EndProgress();
                break;
            }
            StepProgress();
            if (strLine.GetLength() > kMaxName)
            {
                NameError();
                break;
            }
            CSequence* pSeq = GetSequenceAt(pArray, nFirst + i);
            pSeq->m_strName = strLine;
            bool bEnd = false;
            for (int nFound = 0; nFound < nLength;)
            {
                if (!m_pFile->ReadString(strLine))
                {
                    bEnd = true;
                    break;
                }
                StepProgress();
                // Raw lines are kept, spaces and digits included; only the finishing pass below
                // changes them.
                pSeq->m_strSequence += strLine;
                nFound += CountedCharacters(strLine);
            }
            if (bEnd)
            {
                EndError();
                break;
            }
        }
    }

    // Finishing runs even after an error break, over every appended record.
    FinishAppended(pArray, nFirst, nCount);
    return nCount;
}

int TreeConHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 0))
        return 0;
    CStringArray arrTexts;
    // A result below 1 covers a Cancel in processing and an alignment without columns; the output
    // file is not opened then.
    const int nColumns = ProcessAlignment(arrTexts, pArray);
    if (nColumns < 1)
        return 0;
    const int nCount = static_cast<int>(pArray->GetSize());
    alignment::FitTexts(arrTexts, nCount, nColumns);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    CString strLine;
    // E.g. three records of 120 columns: "120", then for each record its name line and two lines
    // of 60.
    strLine.Format("%d\n", nColumns);
    out.Append(strLine);
    for (int i = 0; i < nCount; ++i)
    {
        // Reading rejects names over 40 characters, so the cut keeps the output readable back.
        out.Append(GetSequenceAt(pArray, i)->m_strName.Left(kMaxName));
        out.Append("\n");
        // "." and "~" gaps become "-", which the reader counts towards the length.
        alignment::ReplaceNonLetters(arrTexts[i], '-');
        out.AppendLines(arrTexts[i], kLineColumns);
    }
    // Needed: the PlainWriter drops anything not flushed when it is destroyed.
    out.Flush();
    return 1;
}
