/*
 * Reads EMBL-style flat files in two passes: GetSeqCount counts the lines starting with "ID", then
 * GetSeqArray appends that many records. It fills one record for each ID line it meets, taking the
 * name from that line and the description, accession and sequence from the lines up to "//" or the
 * SQ block. Every appended record is finished once the read ends.
 */
#include "conversion/formats/EmblHandler.h"

#include <cstring>

namespace
{
bool StartsWith(const CString& strLine, const char* lpszCode)
{
    // Only the code's length is compared, so any line starting with "ID" counts, whatever follows.
    return std::strncmp(strLine, lpszCode, std::strlen(lpszCode)) == 0;
}

// The second word of the line, words separated by runs of blanks.
CString SecondWord(const CString& strLine)
{
    const char* p = strLine;
    const int nLength = strLine.GetLength();
    int i = 0;
    // Leading blanks are skipped, then the first word and the blanks after it; "  ID   X56734; SV
    // 1" gives "X56734;".
    while (i < nLength && p[i] == ' ')
        ++i;
    while (i < nLength && p[i] != ' ')
        ++i;
    while (i < nLength && p[i] == ' ')
        ++i;
    const int nStart = i;
    while (i < nLength && p[i] != ' ')
        ++i;
    return strLine.Mid(nStart, i - nStart);
}
} // namespace

EmblHandler::EmblHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

EmblHandler::~EmblHandler() = default;

int EmblHandler::GetSeqCount()
{
    int nCount = 0;
    CString strLine;
    m_pFile->SeekToBegin();
    while (m_pFile->ReadString(strLine))
    {
        if (StartsWith(strLine, "ID"))
            ++nCount;
    }
    return nCount;
}

CString EmblHandler::ParseAccession(const CString& strLine)
{
    // Lines of five characters or fewer give an empty accession.
    CString strAccession = strLine.GetLength() > 5 ? strLine.Mid(5) : CString();
    const int nSemicolon = strAccession.Find(';');
    if (nSemicolon >= 0)
        strAccession = strAccession.Left(nSemicolon);
    strAccession.TrimLeft();
    strAccession.TrimRight();
    return strAccession;
}

int EmblHandler::GetSeqArray(CPtrArray* pArray)
{
    const int n = GetSeqCount();
    if (n == 0)
        return 0;
    const int nFirst = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < n; ++i)
        pArray->Add(new CSequence);

    m_pFile->SeekToBegin();
    BeginProgress();

    int k = 0;
    CString strLine;
    CString strBlock;   // one SQ block, reused from entry to entry
    bool bHave = m_pFile->ReadString(strLine) != FALSE;
    // Reading stops once as many entries as were counted are filled, which keeps every index
    // inside the appended range.
    while (bHave && k < n)
    {
        StepProgress();
        CString strTrimmed = strLine;
        strTrimmed.TrimLeft();
        if (!StartsWith(strTrimmed, "ID"))
        {
            bHave = m_pFile->ReadString(strLine) != FALSE;
            continue;
        }

        CSequence* pSeq = GetSequenceAt(pArray, nFirst + k);
        pSeq->m_strName = SecondWord(strTrimmed);
        // Today's ID lines end the name with ";" ("ID   X56734; SV 1; ..."):
        // the separator is not part of the name.
        if (!pSeq->m_strName.IsEmpty() && pSeq->m_strName[pSeq->m_strName.GetLength() - 1] == ';')
            pSeq->m_strName = pSeq->m_strName.Left(pSeq->m_strName.GetLength() - 1);
        bool bAccession = false;
        for (;;)
        {
            StepProgress();
            // After SQ the loop breaks without looking for "//"; the next line examined is the one
            // read after ReadSequenceBlock returns.
            if (!m_pFile->ReadString(strLine) || StartsWith(strLine, "//"))
                break;
            if (StartsWith(strLine, "DE"))
            {
                pSeq->m_strDescription = strLine.GetLength() > 5 ? strLine.Mid(5) : CString();
            }
            else if (StartsWith(strLine, "AC"))
            {
                if (!bAccession)
                {
                    pSeq->m_strAccession = ParseAccession(strLine);
                    // An empty result does not count as found, so a later AC line can still supply
                    // the accession.
                    bAccession = !pSeq->m_strAccession.IsEmpty();
                }
            }
            else if (StartsWith(strLine, "SQ"))
            {
                // The reused block is cleared so residues from the previous entry are not carried
                // over.
                strBlock.Empty();
                ReadSequenceBlock(strBlock);
                pSeq->m_strSequence += strBlock;
                break;
            }
        }
        ++k;
        bHave = m_pFile->ReadString(strLine) != FALSE;
    }
    EndProgress();

    // Every appended record is finished, including any that no entry filled.
    for (int i = nFirst; i < nFirst + n; ++i)
        FinishSequence(GetSequenceAt(pArray, i));
    return n;
}
