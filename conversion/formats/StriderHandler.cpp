/*
 * Reads Strider text exports in two passes. GetSeqCount counts the lines beginning "//".
 * GetSeqArray appends that many empty records, then walks the file again and fills one record per
 * line beginning ";", taking the name from the line after it and the sequence from the lines up to
 * the next "//". FinishSequence then runs on every appended record, filled or not.
 */
#include "conversion/formats/StriderHandler.h"

#include <cstring>
#include <string>

namespace
{
const char s_szMarker[] = " DNA sequence  ";

bool BeginsWithSlashes(const CString& strLine)
{
    return std::strncmp(strLine, "//", 2) == 0;
}
} // namespace

StriderHandler::StriderHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

StriderHandler::~StriderHandler() = default;

CString StriderHandler::GetNameFromLine(const CString& strLine)
{
    // Without the marker, as in protein entries, the name is empty.
    const int nMarker = strLine.Find(s_szMarker);
    if (nMarker < 0)
        return CString();
    // sizeof counts the closing zero, hence the minus one: p starts just past the 15 marker
    // characters.
    const char* p = static_cast<const char*>(strLine) + nMarker + (sizeof(s_szMarker) - 1);
    // E.g. "x DNA sequence  pBR322, 4361 b.p." gives "pBR322,", trailing comma kept.
    while (*p == ' ')
        p++;
    const char* pStart = p;
    while (*p && *p != ' ')
        p++;
    return CString(pStart, static_cast<int>(p - pStart));
}

int StriderHandler::GetSeqCount()
{
    m_pFile->SeekToBegin();
    CString strLine;
    int nCount = 0;
    while (m_pFile->ReadString(strLine))
    {
        if (BeginsWithSlashes(strLine))
            nCount++;
    }
    return nCount;
}

int StriderHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;

    // Records are added after whatever pArray already holds, so nBase + k indexes the new ones.
    const int nBase = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; i++)
        pArray->Add(new CSequence);

    m_pFile->SeekToBegin();
    BeginProgress();
    CString strLine;
    int k = 0;
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            break;
        if (strLine.IsEmpty() || strLine[0] != ';')
            continue;

        CSequence* pSeq = GetSequenceAt(pArray, nBase + k);
        CString strNameLine, strSkipped;
        const BOOL bName = m_pFile->ReadString(strNameLine);
        if (bName)
            pSeq->m_strName = GetNameFromLine(strNameLine);
        // The line after the name line is read and discarded; if it is missing the record keeps no
        // sequence.
        if (bName && m_pFile->ReadString(strSkipped))
        {
            StepProgress();
            // An entry whose first sequence line is already "//" keeps an empty sequence; the "//"
            // line that ends the loop below is not kept.
            if (m_pFile->ReadString(strLine) && !BeginsWithSlashes(strLine))
            {
                // Sequence lines are joined as read, with nothing added between them.
                std::string text(strLine, static_cast<size_t>(strLine.GetLength()));
                for (;;)
                {
                    StepProgress();
                    if (!m_pFile->ReadString(strLine) || BeginsWithSlashes(strLine))
                        break;
                    text.append(strLine, static_cast<size_t>(strLine.GetLength()));
                }
                pSeq->m_strSequence = CString(text.data(), static_cast<int>(text.size()));
            }
        }
        k++;
    }
    EndProgress();

    for (int i = 0; i < nCount; i++)
        FinishSequence(GetSequenceAt(pArray, nBase + i));
    return nCount;
}
