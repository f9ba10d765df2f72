/*
 * Reads and writes DNAStar files holding one record, using the GenBank handler's helpers for the
 * accession, LOCUS line, keyword fields and base count. GetSeqArray walks the header lines and
 * fills the name, description and accession as their keywords appear. It stops after taking the
 * line that follows the first qualifying "^^" marker as the whole sequence.
 */
#include "conversion/formats/DnaStarHandler.h"

#include <cstring>

#include "conversion/formats/PlainWriter.h"

namespace
{
bool StartsWith(const CString& strLine, const char* lpszKeyword)
{
    // Only the keyword's length is compared, so "LOCUSX" also matches "LOCUS".
    return std::strncmp(strLine, lpszKeyword, std::strlen(lpszKeyword)) == 0;
}
} // namespace

DnaStarHandler::DnaStarHandler(HVStdioFile* pFile, const char* lpszFileName)
    : GenBankHandler(pFile, lpszFileName)
{
}

DnaStarHandler::~DnaStarHandler() = default;

int DnaStarHandler::GetSeqArray(CPtrArray* pArray)
{
    m_pFile->SeekToBegin();
    // The record is added before anything is read, so even an empty file yields one record; the
    // method always answers 1.
    CSequence* pSeq = new CSequence;
    pArray->Add(pSeq);
    BeginProgress();

    CString strLine;
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            break;
        if (StartsWith(strLine, "LOCUS"))
        {
            // The text after "LOCUS" loses one optional "GB:" or "EMBL:" prefix and ends at the
            // first blank; "LOCUS  GB:AB1234 500 bp" gives "AB1234".
            CString strName = strLine.Mid(5);
            strName.TrimLeft();
            if (StartsWith(strName, "GB:"))
            {
                strName = strName.Mid(3);
                strName.TrimLeft();
            }
            else if (StartsWith(strName, "EMBL:"))
            {
                strName = strName.Mid(5);
                strName.TrimLeft();
            }
            const int nBlank = strName.Find(' ');
            pSeq->m_strName = nBlank >= 0 ? strName.Left(nBlank) : strName;
        }
        else if (StartsWith(strLine, "DEFINITION"))
        {
            const int nBlank = strLine.Find(' ');
            if (nBlank < 0)
            {
                // A DEFINITION line with no blank still marks the description as "-".
                pSeq->m_strDescription = "-";
            }
            else
            {
                pSeq->m_strDescription = strLine.Mid(nBlank);
                pSeq->m_strDescription.TrimLeft();
            }
        }
        else if (StartsWith(strLine, "ACCESSION"))
        {
            ReadAccession(strLine, pSeq);
        }
        else if (strLine.Find("^^") >= 0 && !StartsWith(strLine, "^^:"))
        {
            // Only the single line after the marker becomes the sequence, and reading stops there
            // even if that line is missing.
            if (m_pFile->ReadString(strLine))
                pSeq->m_strSequence = strLine;
            break;
        }
    }
    EndProgress();

    if (pSeq->m_strName.IsEmpty())
        pSeq->m_strName = m_pFile->GetFileName();
    FinishSequence(pSeq);
    return 1;
}

int DnaStarHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;
    if (pArray->GetSize() == 0)
        return 0;
    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;

    PlainWriter out(m_pFile);
    const CSequence* pSeq = GetSequenceAt(pArray, 0);
    WriteLocusLine(out, pSeq);
    WriteKeywordField(out, "DEFINITION", pSeq->m_strDescription);
    WriteKeywordField(out, "ACCESSION", pSeq->m_strAccession);
    WriteBaseCount(out, pSeq);
    // The sequence follows as one line with no line end after it.
    out.Append("ORIGIN\n^^\n");
    out.Append(pSeq->m_strSequence);
    out.Flush();
    return 1;
}
