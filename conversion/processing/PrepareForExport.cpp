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
#include <string>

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

bool HasDegapChar(const CString& str)
{
    const std::string& s = str.str();
    return std::find_if(s.begin(), s.end(), IsDegapChar) != s.end();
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
        std::erase_if(GetSequenceAt(pArray, i)->m_strSequence.str(), IsDegapChar);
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
