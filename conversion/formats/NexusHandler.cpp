#include "conversion/formats/NexusHandler.h"

#include "conversion/formats/AlignmentSupport.h"
#include "conversion/formats/PlainWriter.h"

#include <cstring>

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

// Characters that end an unquoted Nexus word: white space and the format's
// punctuation.
bool NeedsQuotes(const CString& strName)
{
    const char* p = strName;
    for (int i = 0; i < strName.GetLength(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c <= ' ' || c == 0x7F || std::strchr("()[]{}/\\,;:=*'\"`+-<>", c) != nullptr)
            return true;
    }
    return false;
}

// A name as a Nexus word: in single quotes, a quote inside doubled, when it
// would not read back as one word otherwise.
CString NexusWord(const CString& strName)
{
    if (!NeedsQuotes(strName))
        return strName;
    CString strQuoted = strName;
    strQuoted.Replace("'", "''");
    return "'" + strQuoted + "'";
}

// The inverse for one taxlabels line: a line that is a single quoted word
// gives the word without its quotes; any other line is a name as it stands.
CString UnquoteLabel(const CString& strLabel)
{
    const int nLength = strLabel.GetLength();
    if (nLength < 2 || strLabel[0] != '\'' || strLabel[nLength - 1] != '\'')
        return strLabel;
    const char* p = strLabel;
    CString strName;
    for (int i = 1; i < nLength - 1; ++i)
    {
        if (p[i] == '\'')
        {
            if (i + 1 >= nLength - 1 || p[i + 1] != '\'')
                return strLabel;    // a lone quote: not one quoted word
            ++i;
        }
        strName += p[i];
    }
    return strName;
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
    const int nFirst = AppendRecords(pArray, nCount);

    const BOOL bRead = nInterleaved == 1 ? ReadInterleaved(pArray, nFirst) : ReadSequential(pArray, nFirst);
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

    FinishAppended(pArray, nFirst, nCount);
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

BOOL NexusHandler::ReadInterleaved(CPtrArray* pArray, int nFirst)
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
        AddMatrixLine(GetSequenceAt(pArray, nFirst), strLine, bFirstBlock);
        for (int i = 1; i < m_nSeqCount; ++i)
        {
            if (!m_pFile->ReadString(strLine))
                return FALSE;
            AddMatrixLine(GetSequenceAt(pArray, nFirst + i), strLine, bFirstBlock);
        }
        bFirstBlock = false;
    }
}

BOOL NexusHandler::ReadSequential(CPtrArray* pArray, int nFirst)
{
    // Names: the lines after "taxlabels" in the taxa block. The matrix is
    // searched for the labels as written (quotes included).
    CStringArray arrLabels;
    arrLabels.SetSize(m_nSeqCount > 0 ? m_nSeqCount : 0);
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
        arrLabels[i] = strLine;
        GetSequenceAt(pArray, nFirst + i)->m_strName = UnquoteLabel(strLine);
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
    CString strAwaited = m_nSeqCount > 1 ? GetStringAt(&arrLabels, 1) : CString(";");
    while (nRecord < m_nSeqCount)
    {
        if (!m_pFile->ReadString(strLine) || strLine.Find(';') >= 0)
            break;
        if (strLine.Find(strAwaited) >= 0)
        {
            ++nRecord;
            strAwaited = nRecord + 1 < m_nSeqCount ? GetStringAt(&arrLabels, nRecord + 1) : CString(";");
        }
        else
        {
            GetSequenceAt(pArray, nFirst + nRecord)->m_strSequence += strLine;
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
    CStringArray arrNames;
    arrNames.SetSize(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        arrNames[i] = NexusWord(GetSequenceAt(pArray, i)->m_strName);
        out.Append(arrNames[i]);
        out.Append("\n");
    }
    out.Append(";\nend;\n\nbegin characters;\n");
    strLine.Format("\tdimensions nchar=%d;\n", nColumns);
    out.Append(strLine);
    if (GetSequenceAt(pArray, 0)->m_nType == SEQTYPE_PROTEIN)
        out.Append("\tformat datatype=protein missing=X gap=-;\n");
    else
        out.Append("\tformat datatype=dna missing=N gap=-;\n");
    out.Append("\tmatrix\n");
    for (int i = 0; i < nCount; ++i)
    {
        out.Append(arrNames[i]);
        out.Append("\n");
        alignment::ReplaceNonLetters(arrTexts[i], '-');
        out.AppendLines(arrTexts[i], kMatrixColumns);
    }
    out.Append("\t;\nend;\nbegin assumptions;\n\toptions deftype=unord;\nend;");
    out.Flush();
    return 1;
}
