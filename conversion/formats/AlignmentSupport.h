#pragma once
// Helpers shared by the alignment handlers (Clustal, MSF, Nexus/PAUP, PHYLIP,
// TreeCon): reading counts from hostile headers and preparing the texts that
// ProcessAlignment hands to a writer.
#include <climits>

#include "conversion/FormatHandler.h"
#include "platform/TextNumbers.h"

namespace alignment
{

// The integer at the start of a text, read as atoi does but clamped to the
// int range instead of overflowing.
inline int LeadingInt(const char* p)
{
    return AtoiSaturated(p);
}

// A record count taken from a file header is believed only when the file could
// hold that many lines; anything else (negative, or more records than bytes)
// counts as no records, so a hostile header cannot make us allocate millions
// of empty records.
inline int PlausibleCount(int nCount, unsigned long long nFileLength)
{
    if (nCount <= 0 || static_cast<unsigned long long>(nCount) > nFileLength)
        return 0;
    return nCount;
}

// ProcessAlignment answers 0 both when the user cancelled (the dialog or a
// column step) and when the alignment legitimately lost every column. Only a
// cancel leaves texts that were never filled in or still hold characters.
inline bool IsCancelled(int nColumns, const CStringArray& arrTexts, int nRecords)
{
    if (nColumns > 0)
        return false;
    if (nRecords <= 0 || static_cast<int>(arrTexts.GetSize()) != nRecords)
        return true;
    for (int i = 0; i < nRecords; ++i)
    {
        if (!arrTexts[i].IsEmpty())
            return true;
    }
    return false;
}

// Makes sure there is one text of exactly nColumns characters per record, so
// that the block writers never step outside a text whatever ProcessAlignment
// left behind (short texts are padded with '-', long ones cut).
inline void FitTexts(CStringArray& arrTexts, int nRecords, int nColumns)
{
    if (nColumns < 0)
        nColumns = 0;
    if (static_cast<int>(arrTexts.GetSize()) < nRecords)
        arrTexts.SetSize(nRecords);
    for (int i = 0; i < nRecords; ++i)
    {
        CString& str = arrTexts[i];
        const int nLength = str.GetLength();
        if (nLength > nColumns)
            str = str.Left(nColumns);
        else if (nLength < nColumns)
            str += CString('-', nColumns - nLength);
    }
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every character that is not a letter A-Z or a-z becomes cGap.
inline void ReplaceNonLetters(CString& str, char cGap)
{
    const int nLength = str.GetLength();
    char* p = str.GetBuffer(nLength);
    for (int i = 0; i < nLength; ++i)
    {
        if (!IsAsciiLetter(p[i]))
            p[i] = cGap;
    }
    str.ReleaseBuffer(nLength);
}

} // namespace alignment
