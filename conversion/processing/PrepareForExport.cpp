// Export preparation that every writer runs before it opens its file:
// optional removal of gap characters (after asking through DegapDialog) and
// the trimming of trace-derived records (TraceProcessingDialog, once per
// record, in record order).
//
// Degapping removes the same characters one by one removal would, in one pass
// over each text. m_nLength is left as it was; writers use the text.
#include "conversion/FormatHandler.h"
#include "conversion/processing/DegapDialog.h"
#include "conversion/traces/TraceProcessingDialog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace
{
// The 31 gap and punctuation characters removed by degapping.
constexpr char kDegapChars[] = "_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\";

struct DegapTable
{
    std::array<bool, 256> is{};
    constexpr DegapTable()
    {
        for (const char* p = kDegapChars; *p != '\0'; ++p)
            is[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr DegapTable kDegap;

bool IsDegapChar(char ch)
{
    return kDegap.is[static_cast<unsigned char>(ch)];
}

// True when all kLetterBlock bytes at p are ASCII letters, none of which is a
// gap character.
constexpr size_t kLetterBlock = 64;

bool AllLetters(const char* p)
{
    unsigned char nBad = 0;
    for (size_t i = 0; i < kLetterBlock; i++)
    {
        const unsigned char u = static_cast<unsigned char>(static_cast<unsigned char>(p[i]) | 0x20);
        nBad |= static_cast<unsigned char>(static_cast<unsigned char>(u - 'a') > 25);
    }
    return nBad == 0;
}

// The position of the first gap character, or the length when there is none.
size_t FindDegapChar(const std::string& s)
{
    // Blocks of letters are passed over whole; the rest goes through the table.
    const size_t nLength = s.size();
    size_t i = 0;
    while (i + kLetterBlock <= nLength && AllLetters(s.data() + i))
        i += kLetterBlock;
    return static_cast<size_t>(
        std::find_if(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), IsDegapChar) - s.begin());
}

bool HasDegapChar(const CString& str)
{
    return FindDegapChar(str.str()) < static_cast<size_t>(str.GetLength());
}

// Removes the gap characters. A text without any is left as it is (and
// stays shared with the record it was copied from); the others are built
// once, without their gaps.
void Degap(CString& str)
{
    const std::string& s = std::as_const(str).str();
    const size_t nFirst = FindDegapChar(s);
    if (nFirst == s.size())
        return;
    const size_t nKept = nFirst + static_cast<size_t>(std::count_if(s.begin() + static_cast<std::ptrdiff_t>(nFirst),
                                                                    s.end(), [](char c) { return !IsDegapChar(c); }));
    std::string out;
    out.reserve(nKept);
    out.append(s, 0, nFirst);
    for (size_t i = nFirst + 1; i < s.size(); ++i)
        if (!IsDegapChar(s[i]))
            out.push_back(s[i]);
    str = CString(std::move(out));
}
}  // namespace

int FormatHandler::DegapSequences(CPtrArray* pArray)
{
    CreateProgress();
    const int n = static_cast<int>(pArray->GetSize());
    if (n == 0)
        return 1;

    bool bAny = false;
    for (int i = 0; i < n && !bAny; ++i)
        bAny = HasDegapChar(GetSequenceAt(pArray, i)->m_strSequence);
    if (!bAny)
        return 1;

    DegapDialog dlg(nullptr);
    if (dlg.DoModal() == IDCANCEL)
        return 0;
    if (dlg.m_nDegapOpt == 1)
        return 1;

    for (int i = 0; i < n; ++i)
        Degap(GetSequenceAt(pArray, i)->m_strSequence);
    m_wndProgress.Hide();
    return 1;
}

int FormatHandler::PrepareForExport(CPtrArray* pArray, int bDegap)
{
    if (bDegap == 1 && DegapSequences(pArray) == 0)
        return 0;

    const int n = static_cast<int>(pArray->GetSize());
    for (int i = 0; i < n; ++i)
    {
        CSequence* pSeq = GetSequenceAt(pArray, i);
        if ((pSeq->m_nFlags & SEQFLAG_TRACE) == 0)
            continue;
        TraceProcessingDialog dlg(nullptr);
        dlg.m_strSequence = pSeq->m_strSequence;
        if (dlg.DoModal() != IDOK)
            return 0;
        pSeq->m_strSequence = dlg.m_strSequence;
    }
    return 1;
}
