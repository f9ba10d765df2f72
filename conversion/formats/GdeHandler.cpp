/*
 * Reads GDE entries in two passes. GetSeqCount rewinds and counts the lines that start with '{'.
 * GetSeqArray appends that many empty records, then rewinds again to fill them, so the count fixes
 * how many records the file can yield. The fill pass walks entry by entry with an index k that
 * advances once each time it leaves an entry: at a sequence, at the next '{' line, or at the end
 * of the file. GetQuotedValue serves name and descrip alike, and every new record goes through
 * FinishSequence at the end.
 */
#include "conversion/formats/GdeHandler.h"

#include <cstring>
#include <string>

namespace
{
// Prefix test only, and case-sensitive. "sequence-ID" also begins with "sequence", hence the extra
// check at the sequence branch.
bool BeginsWith(const CString& strLine, const char* lpszPrefix)
{
    return std::strncmp(strLine, lpszPrefix, std::strlen(lpszPrefix)) == 0;
}
} // namespace

GdeHandler::GdeHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

GdeHandler::~GdeHandler() = default;

BOOL GdeHandler::GetQuotedValue(const CString& strLine, CString& strValue)
{
    // Lines of 0 or 1 characters cannot hold a quote pair.
    if (strLine.GetLength() <= 1)
        return FALSE;
    const int nOpen = strLine.Find('"');
    if (nOpen < 0)
        return FALSE;
    const int nClose = strLine.Find('"', nOpen + 1);
    if (nClose < 0)
        return FALSE;
    // Example: `name "abc"` gives nOpen 5 and nClose 9, so Mid(6, 3) is "abc".
    strValue = strLine.Mid(nOpen + 1, nClose - nOpen - 1);
    strValue.TrimRight('\r');
    return TRUE;
}

int GdeHandler::GetSeqCount()
{
    m_pFile->SeekToBegin();
    CString strLine;
    int nCount = 0;
    while (m_pFile->ReadString(strLine))
    {
        if (!strLine.IsEmpty() && strLine[0] == '{')
            nCount++;
    }
    return nCount;
}

int GdeHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    if (nCount == 0)
        return 0;

    // New records go after whatever the array already held, so every index below is offset by
    // nBase.
    const int nBase = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; i++)
        pArray->Add(new CSequence);

    m_pFile->SeekToBegin();
    BeginProgress();
    CString strLine;
    int k = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        // Outside an entry.
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            break;
        if (strLine.IsEmpty() || strLine[0] != '{')
            continue;

        // Fields of entry k.
        for (;;)
        {
            StepProgress();
            if (!m_pFile->ReadString(strLine))
            {
                k++;
                bEnd = true;
                break;
            }
            // A '{' here ends the current entry without a sequence. Control returns to the search
            // for the next '{', so the line just read is not seen again.
            if (BeginsWith(strLine, "{"))
            {
                k++;
                break;
            }
            if (BeginsWith(strLine, "name"))
            {
                CString strValue;
                if (GetQuotedValue(strLine, strValue))
                    GetSequenceAt(pArray, nBase + k)->m_strName = strValue;
            }
            else if (BeginsWith(strLine, "descrip"))
            {
                CString strValue;
                if (GetQuotedValue(strLine, strValue))
                    GetSequenceAt(pArray, nBase + k)->m_strDescription = strValue;
            }
            else if (BeginsWith(strLine, "sequence") && strLine.Find("sequence-ID") < 0)
            {
                // Lines are joined without separators, and the "sequence" line's own text is not
                // part of the result.
                std::string text;
                for (;;)
                {
                    StepProgress();
                    if (!m_pFile->ReadString(strLine))
                    {
                        bEnd = true;
                        break;
                    }
                    if (BeginsWith(strLine, "}"))
                        break;
                    text.append(strLine, static_cast<size_t>(strLine.GetLength()));
                    if (strLine.Find('"') >= 0)
                        break;
                }
                // Only quotes at the very end are removed, so the text `ACGT"` becomes ACGT.
                while (!text.empty() && text.back() == '"')
                    text.pop_back();
                GetSequenceAt(pArray, nBase + k)->m_strSequence = CString(text.data(), static_cast<int>(text.size()));
                k++;
                // Leaving after the sequence skips any later fields of the entry; they are passed
                // over as lines outside an entry until the next '{'.
                break;
            }
        }
    }
    EndProgress();

    // The finishing pass covers all nCount new records, including any left empty.
    for (int i = 0; i < nCount; i++)
        FinishSequence(GetSequenceAt(pArray, nBase + i));
    return nCount;
}
