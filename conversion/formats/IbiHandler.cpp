/*
 * Writes IBI/Pustell output on top of GenBankHandler. It reuses the keyword-field and ORIGIN
 * writers but supplies its own LOCUS line and BASE COUNT wording.
 */
#include "conversion/formats/IbiHandler.h"

#include "conversion/formats/PlainWriter.h"

IbiHandler::IbiHandler(HVStdioFile* pFile, const char* lpszFileName)
    : GenBankHandler(pFile, lpszFileName)
{
}

IbiHandler::~IbiHandler() = default;

CString IbiHandler::IbiDate()
{
    const CTime now = CTime::GetCurrentTime();
    struct tm tmUtc;
    now.GetGmtTm(&tmUtc);
    const int nYear = tmUtc.tm_year + 1900;
    // Two-digit year: 2026 gives 26 and 1999 gives 99. Month and day are not padded.
    const int nShortYear = nYear >= 2000 ? nYear - 2000 : (nYear > 1900 ? nYear - 1900 : nYear % 100);
    CString str;
    str.Format("%d/%d/%d", tmUtc.tm_mon + 1, tmUtc.tm_mday, nShortYear);
    return str;
}

void IbiHandler::WriteIbiLocusLine(PlainWriter& out, const CSequence* pSeq)
{
    CString strLine;
    // Name and length get 7 columns after the first 10 (17 in all when they fit). Then come the
    // unit, a blank, the molecule and 12 blanks, followed by "ENTERED   " and the date; "ENTERED
    // " is 10 characters, wider than its %9s, so it is not cut.
    strLine.Format("%-12s%s%3.2s%-4.4s%-4.4s%12s%9s%s\n", "LOCUS",
                   static_cast<const char*>(LocusNameAndLength(pSeq->m_strName, GetLengthText(pSeq->m_nLength), 7)),
                   static_cast<const char*>(GetUnitName(pSeq->m_nType)), " ",
                   static_cast<const char*>(GetMoleculeName(pSeq->m_nType)), " ", "ENTERED   ",
                   static_cast<const char*>(IbiDate()));
    out.Append(strLine);
}

void IbiHandler::WriteIbiBaseCount(PlainWriter& out, const CSequence* pSeq)
{
    if (pSeq->m_nType == SEQTYPE_PROTEIN)
        return;
    int nA, nC, nG, nT, nOthers;
    CountBases(pSeq->m_strSequence, nA, nC, nG, nT, nOthers);
    CString strText;
    // Same layout as GenBank's: "     10 A      5 C      3 G      2 T      1 OTHER", 49
    // characters.
    strText.Format("%7d A%7d C%7d G%7d T%7d OTHER", nA, nC, nG, nT, nOthers);
    WriteKeywordField(out, "BASE COUNT", strText);
}

int IbiHandler::PutSeqArray(CPtrArray* pArray)
{
    if (!PrepareForExport(pArray, 1))
        return 0;
    if (!OpenForWriting(m_pFile, m_strFileName))
        return 0;
    if (pArray->GetSize() == 0)
        return 0;

    PlainWriter out(m_pFile);
    // Only element 0 is written, and no NID/PID line is written even when the record has a GenInfo
    // number.
    const CSequence* pSeq = GetSequenceAt(pArray, 0);
    WriteIbiLocusLine(out, pSeq);
    WriteKeywordField(out, "DEFINITION", pSeq->m_strDescription);
    WriteKeywordField(out, "ACCESSION", pSeq->m_strAccession);
    WriteIbiBaseCount(out, pSeq);
    WriteOriginBlock(out, pSeq);
    out.Append("//\n");
    out.Flush();
    return 1;
}
