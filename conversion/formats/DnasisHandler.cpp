/*
 * Reads and writes single-sequence DNASIS files. GetSeqArray skips to the header line, joins the
 * following lines up to the closing marker, then cleans and classifies the text and names the
 * record after the file. PutSeqArray writes the first record in groups of ten characters, six
 * groups to a line.
 */
#include "conversion/formats/DnasisHandler.h"

#include <string>

#include "conversion/formats/PlainWriter.h"

DnasisHandler::DnasisHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

DnasisHandler::~DnasisHandler() = default;

int DnasisHandler::GetSeqArray(CPtrArray* pArray)
{
    CSequence* pSeq = new CSequence;
    pArray->Add(pSeq);

    m_pFile->SeekToBegin();
    CString strLine;
    bool bHeader = false;
    while (m_pFile->ReadString(strLine))
    {
        if (strLine.Find("SEQ") >= 0)
        {
            bHeader = true;
            break;
        }
    }
    if (!bHeader)
        return 0;

    std::string text;
    bool bClosed = false;
    while (m_pFile->ReadString(strLine))
    {
        if (strLine.Find("//") >= 0)
        {
            bClosed = true;
            break;
        }
        // Lines are joined with nothing between them; blanks and digits inside them are left for
        // CleanSequence.
        text.append(strLine, static_cast<size_t>(strLine.GetLength()));
    }
    if (!bClosed)
        return 0;

    CString strText(text.data(), static_cast<int>(text.size()));
    CleanSequence(strText);
    pSeq->m_strSequence = strText;
    pSeq->m_nLength = strText.GetLength();
    pSeq->m_strName = GetFileTitleFromPath(m_pFile->GetFilePath());
    pSeq->m_nType = ClassifySequence(strText, pSeq->m_nLength);
    return 1;
}

int DnasisHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;
    if (pArray->GetSize() == 0)
        return 0;
    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    const CSequence* pSeq = GetSequenceAt(pArray, 0);
    const char* p = pSeq->m_strSequence;
    const int nLength = pSeq->m_strSequence.GetLength();

    PlainWriter out(m_pFile);
    out.Append("DNASIS\nSEQ\n");
    for (int i = 0; i < nLength; i += 10)
    {
        // A new line with a five-blank indent starts every 60 characters, and single blanks
        // separate the groups; 75 residues give one line of six groups and a second line of 10 and
        // 5. An empty sequence writes only the header and "//".
        out.Append(i % 60 == 0 ? "\n     " : " ");
        const int nChunk = nLength - i < 10 ? nLength - i : 10;
        out.Append(p + i, static_cast<size_t>(nChunk));
    }
    out.Append("\n//");
    out.Flush();
    return 1;
}
