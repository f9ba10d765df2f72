/*
 * Reads MACAW files in three passes over the same file. GetSeqCount counts the id lines of the
 * "sequences" block, and GetSeqArray appends that many empty records. ReadNames rewinds to fill
 * names and titles, then ReadSequences rewinds to the "worksheet" section to fill sequences. Both
 * fill passes index records by order of appearance from nBase, so the nth id line and the nth
 * gap-seq line land in the same record. m_nSeqCount holds the last count, and -1 before any count.
 */
#include "conversion/formats/MacawHandler.h"

#include <cstring>
#include <string>

namespace
{
bool BeginsWith(const CString& strLine, const char* lpszPrefix)
{
    return std::strncmp(strLine, lpszPrefix, std::strlen(lpszPrefix)) == 0;
}

bool IsIdLine(const CString& strLine)
{
    // Only lines whose first "id" sits at index 2, as in `  id "seq1",`, count.
    return strLine.Find("id") == 2;
}

bool IsBlockEnd(const CString& strLine)
{
    return !strLine.IsEmpty() && strLine[0] == '}';
}

// Text after the line's first double quote, or FALSE when the line holds no
// double quote after its first character.
bool TextAfterQuote(const CString& strLine, CString& strText)
{
    // A quote at index 0 alone does not qualify, but the text is taken after the first quote
    // wherever it is.
    if (strLine.Find('"', 1) < 0)
        return false;
    strText = strLine.Mid(strLine.Find('"') + 1);
    return true;
}
} // namespace

MacawHandler::MacawHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName), m_nSeqCount(-1)
{
}

MacawHandler::~MacawHandler() = default;

BOOL MacawHandler::SeekToLineBeginning(const char* lpszPrefix, BOOL bProgress)
{
    // Each search rewinds and leaves the file just after the first line that starts with the
    // prefix.
    m_pFile->SeekToBegin();
    CString strLine;
    for (;;)
    {
        if (bProgress)
            StepProgress();
        if (!m_pFile->ReadString(strLine))
            return FALSE;
        if (BeginsWith(strLine, lpszPrefix))
            return TRUE;
    }
}

int MacawHandler::GetSeqCount()
{
    m_nSeqCount = 0;
    if (!SeekToLineBeginning("sequences", FALSE))
        return 0;
    CString strLine;
    while (m_pFile->ReadString(strLine))
    {
        if (IsIdLine(strLine))
            m_nSeqCount++;
        // Counting stops at the first line with '}' in column 1 after the "sequences" line.
        if (IsBlockEnd(strLine))
            break;
    }
    return m_nSeqCount;
}

void MacawHandler::ReadNames(CPtrArray* pArray, int nBase)
{
    if (!SeekToLineBeginning("sequences", TRUE))
        return;
    CString strLine;
    int k = 0;
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            return;
        if (IsIdLine(strLine))
        {
            CString strName;
            if (TextAfterQuote(strLine, strName))
            {
                // `  id "seq1",` gives `seq1",`, trimmed to seq1.
                strName.TrimRight("\",");
                GetSequenceAt(pArray, nBase + k)->m_strName = strName;
            }
            StepProgress();
            CString strTitleLine;
            // The line after each id line is always consumed as its title line, whether or not it
            // holds "title", so it is never itself tested as an id line or block end.
            if (m_pFile->ReadString(strTitleLine))
            {
                CString strTitle;
                if (strTitleLine.Find("title") >= 0 && TextAfterQuote(strTitleLine, strTitle))
                {
                    // `title "Some title ~",` gives `Some title ~",`, trimmed to "Some title".
                    strTitle.TrimRight(" ~\",");
                    GetSequenceAt(pArray, nBase + k)->m_strDescription = strTitle;
                }
            }
            k++;
        }
        if (IsBlockEnd(strLine))
            return;
    }
}

void MacawHandler::ReadSequences(CPtrArray* pArray, int nBase)
{
    if (!SeekToLineBeginning("worksheet", TRUE))
        return;
    CString strLine;
    int k = 0;
    for (;;)
    {
        StepProgress();
        if (!m_pFile->ReadString(strLine))
            return;
        // Find gives -1 when "gap-seq" is absent and 0 when it starts the line; both are skipped.
        if (strLine.Find("gap-seq") < 1)
            continue;
        // Every gap-seq entry takes the next record, with or without data.
        CSequence* pSeq = GetSequenceAt(pArray, nBase + k);
        const int nQuote = strLine.Find('"');
        if (nQuote >= 0)
        {
            // The text starts after the gap-seq line's first quote. The following lines are
            // appended without separators, up to and including the first one holding a double
            // quote.
            std::string text(static_cast<const char*>(strLine) + nQuote + 1);
            for (;;)
            {
                StepProgress();
                if (!m_pFile->ReadString(strLine))
                    break;
                text.append(strLine, static_cast<size_t>(strLine.GetLength()));
                if (strLine.Find('"') >= 0)
                    break;
            }
            // Trailing quotes and commas go, so `ACGT",` ends as ACGT.
            while (!text.empty() && (text.back() == '"' || text.back() == ','))
                text.pop_back();
            pSeq->m_strSequence = CString(text.data(), static_cast<int>(text.size()));
        }
        k++;
    }
}

int MacawHandler::GetSeqArray(CPtrArray* pArray)
{
    const int nCount = GetSeqCount();
    m_nSeqCount = nCount;
    const int nBase = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < nCount; i++)
        pArray->Add(new CSequence);

    BeginProgress();
    // Names come before sequences, but each pass rewinds for itself, so the order does not change
    // what is read.
    ReadNames(pArray, nBase);
    ReadSequences(pArray, nBase);
    EndProgress();

    for (int i = 0; i < nCount; i++)
        FinishSequence(GetSequenceAt(pArray, nBase + i));
    return nCount;
}
