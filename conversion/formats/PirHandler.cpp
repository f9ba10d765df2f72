/*
 * Reads and writes PIR (NBRF) entries. GetSeqCount counts lines starting with ">". GetSeqArray
 * appends one record per header; each record takes its name from the header, its description from
 * the line after it, and its text from the following lines, leaving out annotation lines. Each new
 * record then goes through FinishSequence. PutSeqArray writes ">P1;" or ">DL;" according to each
 * record's own type, then the unique name, the description and the text in lines of 50.
 */
#include "conversion/formats/PirHandler.h"

#include "conversion/formats/PlainWriter.h"

namespace
{
// Full PIR entries carry annotation after the sequence, one line per item
// with a one-letter code and a semicolon ("C;Species: ...", "R;...",
// "F;..."); no sequence line starts that way.
bool IsAnnotationLine(const CString& strLine)
{
    // "C;Species" is annotation; "ACGT" and any line shorter than 2 characters are not.
    if (strLine.GetLength() < 2 || strLine[1] != ';')
        return false;
    const char c = strLine[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

PirHandler::PirHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

PirHandler::~PirHandler() = default;

int PirHandler::GetSeqCount()
{
    int nCount = 0;
    CString strLine;
    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        // Only a ">" in the first column counts as a header.
        if (!strLine.IsEmpty() && strLine[0] == '>')
            ++nCount;
    }
    return nCount;
}

int PirHandler::GetSeqArray(CPtrArray* pArray)
{
    const int n = GetSeqCount();
    if (n == 0)
        return 0;
    // New records go after any already in the array, so the caller's records are left in place.
    const int nFirst = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < n; ++i)
        pArray->Add(new CSequence);

    m_pFile->SeekToBegin();
    // k stays -1 until the first header, so lines before it are ignored.
    int k = -1;
    CString strLine;
    while (m_pFile->ReadString(strLine))
    {
        if (strLine.IsEmpty())
            continue;
        if (strLine[0] == '>')
        {
            ++k;
            CSequence* pSeq = GetSequenceAt(pArray, nFirst + k);
            const int nSemicolon = strLine.Find(';');
            // ">P1;ABC" gives "ABC"; a header without ";" is kept whole, ">" included.
            pSeq->m_strName = nSemicolon >= 0 ? strLine.Mid(nSemicolon + 1) : strLine;
            // The line after a header is taken as the description whatever it holds.
            if (m_pFile->ReadString(strLine))
                pSeq->m_strDescription = strLine;
        }
        else if (k >= 0 && !IsAnnotationLine(strLine))
        {
            GetSequenceAt(pArray, nFirst + k)->m_strSequence += strLine;
        }
    }

    for (int i = nFirst; i < nFirst + n; ++i)
        FinishSequence(GetSequenceAt(pArray, i));
    return n;
}

int PirHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;

    CStringArray arrNames;
    MakeUniqueNames(arrNames, pArray, 8);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    const int nCount = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; ++i)
    {
        const CSequence* pSeq = GetSequenceAt(pArray, i);
        // Each record's own type picks its header code.
        out.Append(pSeq->m_nType == SEQTYPE_PROTEIN ? ">P1;" : ">DL;");
        out.Append(arrNames[i]);
        out.Append("\n");
        out.Append(pSeq->m_strDescription);
        out.Append("\n");
        out.AppendLines(pSeq->m_strSequence, 50);
    }
    out.Flush();
    // The number of records written is answered, rather than 1.
    return nCount;
}
