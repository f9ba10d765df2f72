#include "conversion/formats/NexusHandler.h"

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

namespace
{
const int kMatrixColumns = 100;

// Keyword test on a lower-cased copy of the line.
bool HasKeyword(const CString& strLine, const char* lpszKeyword)
{
    CString strLower = strLine;
    strLower.MakeLower();
    return strLower.Find(lpszKeyword) >= 0;
}

bool IsCharactersBlock(const CString& strLine)
{
    return HasKeyword(strLine, "begin characters") || HasKeyword(strLine, "begin data");
}
} // namespace

NexusHandler::NexusHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(-1)
{
}

NexusHandler::~NexusHandler() = default;

int NexusHandler::GetSeqCount()
{
    int nCount = 0;
    CString strLine;
    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        CString strLower = strLine;
        strLower.MakeLower();
        const int nNtax = strLower.Find("ntax=");
        if (nNtax >= 0 && strLower.Find("dimensions") >= 0)
        {
            nCount = alignment::LeadingInt(static_cast<LPCTSTR>(strLower) + nNtax + 5);
            break;
        }
    }
    m_nSeqCount = alignment::PlausibleCount(nCount, m_pFile->GetLength());
    return m_nSeqCount;
}

int NexusHandler::IsInterleaved()
{
    CString strLine;
    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        if (IsCharactersBlock(strLine))
            break;
    }
    while (m_pFile->ReadString(strLine))
    {
        if (HasKeyword(strLine, "format"))
            return HasKeyword(strLine, "interleave") ? 1 : 0;
    }
    return -1;
}

int NexusHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;
    const int nInterleaved = IsInterleaved();
    if (nInterleaved < 0)
        return 0;
    const int nFirst = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; ++i)
        pArray->Add(new CSequence);

    const BOOL bRead = nInterleaved == 1 ? ReadInterleaved(pArray) : ReadSequential(pArray);
    if (!bRead)
    {
        // A failed read hands back no half-filled records: the caller's array
        // is left as it was given.
        for (int i = static_cast<int>(pArray->GetSize()) - 1; i >= nFirst; --i)
        {
            delete static_cast<CSequence*>(pArray->GetAt(i));
            pArray->RemoveAt(i);
        }
        return 0;
    }

    for (int i = 0; i < nCount; ++i)
        FinishSequence(GetSequenceAt(pArray, i));
    return nCount;
}

// Leaves the file after the first "matrix" line of the characters or data
// block; FALSE at end of file.
BOOL NexusHandler::SkipToMatrix()
{
    CString strLine;
    m_pFile->SeekToBegin();
    for (;;)
    {
        if (!m_pFile->ReadString(strLine))
            return FALSE;
        if (IsCharactersBlock(strLine))
            break;
    }
    for (;;)
    {
        if (!m_pFile->ReadString(strLine))
            return FALSE;
        if (HasKeyword(strLine, "matrix"))
            return TRUE;
    }
}

void NexusHandler::AddMatrixLine(CSequence* pSeq, const CString& strLine, bool bFirstBlock)
{
    const int nSpace = strLine.Find(' ');
    if (nSpace < 0)
        return;
    if (bFirstBlock)
        pSeq->m_strName = strLine.Left(nSpace);
    // The record's text never starts with white space: only a text that is
    // still empty can gain leading white space, so only then is it trimmed.
    CString strPiece = strLine.Mid(nSpace);
    if (pSeq->m_strSequence.IsEmpty())
        strPiece.TrimLeft();
    pSeq->m_strSequence += strPiece;
}

BOOL NexusHandler::ReadInterleaved(CPtrArray* pArray)
{
    if (!SkipToMatrix())
        return FALSE;

    CString strLine;
    bool bFirstBlock = true;
    for (;;)
    {
        if (!m_pFile->ReadString(strLine))
            return FALSE;
        if (strLine.IsEmpty())
            continue;
        if (strLine.Find(';') >= 0)
            return TRUE;
        if (strLine[0] == ' ')
            continue;
        AddMatrixLine(GetSequenceAt(pArray, 0), strLine, bFirstBlock);
        for (int i = 1; i < m_nSeqCount; ++i)
        {
            if (!m_pFile->ReadString(strLine))
                return FALSE;
            AddMatrixLine(GetSequenceAt(pArray, i), strLine, bFirstBlock);
        }
        bFirstBlock = false;
    }
}

BOOL NexusHandler::ReadSequential(CPtrArray* pArray)
{
    // Names: the lines after "taxlabels" in the taxa block.
    CString strLine;
    m_pFile->SeekToBegin();
    bool bNames = false;
    while (!bNames && m_pFile->ReadString(strLine))
    {
        if (!HasKeyword(strLine, "begin taxa"))
            continue;
        while (m_pFile->ReadString(strLine))
        {
            if (HasKeyword(strLine, "taxlabels"))
            {
                bNames = true;
                break;
            }
        }
        break;
    }
    for (int i = 0; bNames && i < m_nSeqCount; ++i)
    {
        if (!m_pFile->ReadString(strLine))
        {
            bNames = false;
            break;
        }
        strLine.TrimLeft();
        strLine.TrimRight();
        GetSequenceAt(pArray, i)->m_strName = strLine;
    }
    if (!bNames)
    {
        ::MessageBox(nullptr, "Cannot read sequence names.  File may be missing taxlabel field", "Tesselon",
                     MB_OK | MB_ICONSTOP);
        return FALSE;
    }

    // Texts: from the line after the first record's name line in the matrix.
    if (!SkipToMatrix() || !m_pFile->ReadString(strLine))
        return FALSE;

    int nRecord = 0;
    CString strAwaited = m_nSeqCount > 1 ? GetSequenceAt(pArray, 1)->m_strName : CString(";");
    while (nRecord < m_nSeqCount)
    {
        if (!m_pFile->ReadString(strLine) || strLine.Find(';') >= 0)
            break;
        if (strLine.Find(strAwaited) >= 0)
        {
            ++nRecord;
            strAwaited = nRecord + 1 < m_nSeqCount ? GetSequenceAt(pArray, nRecord + 1)->m_strName : CString(";");
        }
        else
        {
            GetSequenceAt(pArray, nRecord)->m_strSequence += strLine;
        }
    }
    return TRUE;
}

int NexusHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 0))
        return 0;
    CStringArray arrTexts;
    const int nColumns = ProcessAlignment(arrTexts, pArray);
    if (nColumns < 1)
        return 0;
    const int nCount = static_cast<int>(pArray->GetSize());
    alignment::FitTexts(arrTexts, nCount, nColumns);

    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    CString strLine;
    out.Append("#NEXUS\n\nbegin taxa;\n");
    strLine.Format("\tdimensions ntax=%d;\n\ttaxlabels\n", nCount);
    out.Append(strLine);
    for (int i = 0; i < nCount; ++i)
    {
        out.Append(GetSequenceAt(pArray, i)->m_strName);
        out.Append("\n");
    }
    out.Append(";\nend;\n\nbegin characters;\n");
    strLine.Format("\tdimensions nchar=%d;\n", nColumns);
    out.Append(strLine);
    if (GetSequenceAt(pArray, 0)->m_nType == SEQTYPE_PROTEIN)
        out.Append("\tformat datatype=amino missing=X gap=-;\n");
    else
        out.Append("\tformat datatype=dna missing=N gap=-;\n");
    out.Append("\tmatrix\n");
    for (int i = 0; i < nCount; ++i)
    {
        out.Append(GetSequenceAt(pArray, i)->m_strName);
        out.Append("\n");
        alignment::ReplaceNonLetters(arrTexts[i], '-');
        out.AppendLines(arrTexts[i], kMatrixColumns);
    }
    out.Append("\t;\nend;\nbegin assumptions;\n\toptions deftype=unord;\nend;");
    out.Flush();
    return 1;
}
