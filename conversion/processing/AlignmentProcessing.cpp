// Alignment processing run by the alignment writers: one text per record,
// made equal in length (padded with '-' or truncated) and stripped of the
// columns the user chose to remove.
//
// A column step visits every column of the texts once, stepping the progress
// bar and pumping messages per column so that Cancel works; a removed column
// is followed by the next one at the same position. Because whether a column
// goes depends only on that column, the columns are classified in one pass
// over the texts and removed in one compaction at the end of the step (or at
// the moment of a Cancel, for the columns visited so far), which gives the
// texts a column-by-column deletion would give in time linear in their size.
#include "conversion/FormatHandler.h"
#include "conversion/processing/AlignmentProcessingDialog.h"

#include <array>
#include <string>
#include <vector>

namespace
{
struct CharClass
{
    std::array<bool, 256> is{};
    constexpr explicit CharClass(const char* lpszChars)
    {
        for (const char* p = lpszChars; *p != '\0'; ++p)
            is[static_cast<unsigned char>(*p)] = true;
    }
    bool operator()(char ch) const { return is[static_cast<unsigned char>(ch)]; }
};
constexpr CharClass kGap("~-. ");
constexpr CharClass kNucleotide("GATCUgatcu-.~ ");
constexpr char kPadChar = '-';

enum class ColumnTest
{
    Empty,          // a gap character in every text
    Gap,            // a gap character in at least one text
    NonNucleotide,  // a character outside the nucleotide set in at least one text
};

// Whether the test holds for each of the first nColumns columns (every text
// holds at least that many characters).
std::vector<char> ClassifyColumns(const CStringArray& arrTexts, int nColumns, ColumnTest test)
{
    const bool bAll = test == ColumnTest::Empty;
    std::vector<char> holds(static_cast<size_t>(nColumns), bAll ? 1 : 0);
    const int n = arrTexts.GetSize();
    for (int i = 0; i < n; ++i)
    {
        const char* p = arrTexts[i].str().data();
        switch (test)
        {
        case ColumnTest::Empty:
            for (int c = 0; c < nColumns; ++c)
                holds[c] &= static_cast<char>(kGap(p[c]));
            break;
        case ColumnTest::Gap:
            for (int c = 0; c < nColumns; ++c)
                holds[c] |= static_cast<char>(kGap(p[c]));
            break;
        case ColumnTest::NonNucleotide:
            for (int c = 0; c < nColumns; ++c)
                holds[c] |= static_cast<char>(!kNucleotide(p[c]));
            break;
        }
    }
    return holds;
}

// Deletes from every text the marked columns among the first nVisited.
// Returns how many columns were deleted.
int RemoveMarkedColumns(CStringArray& arrTexts, const std::vector<char>& marks, int nVisited)
{
    int nRemoved = 0;
    for (int c = 0; c < nVisited; ++c)
        nRemoved += marks[c] != 0;
    if (nRemoved == 0)
        return 0;
    const int n = arrTexts.GetSize();
    for (int i = 0; i < n; ++i)
    {
        std::string& s = arrTexts.ElementAt(i).str();
        size_t nOut = 0;
        for (int c = 0; c < nVisited; ++c)
            if (!marks[c])
                s[nOut++] = s[static_cast<size_t>(c)];
        s.erase(nOut, static_cast<size_t>(nRemoved));
    }
    return nRemoved;
}

// One column step. Returns false when the user cancelled it; the texts then
// have lost the columns removed before the Cancel.
bool RunColumnStep(tesselon::ProgressWindow& wndProgress, CStringArray& arrTexts, int& nLength, const char* lpszText,
                   ColumnTest test)
{
    wndProgress.Clear();
    wndProgress.SetRange(0, nLength, 1);
    wndProgress.SetText("%s", lpszText);
    wndProgress.Show();

    const int nColumns = nLength;
    const std::vector<char> marks = ClassifyColumns(arrTexts, nColumns, test);
    for (int c = 0; c < nColumns; ++c)
    {
        wndProgress.StepIt();
        wndProgress.PeekAndPump(TRUE);
        if (wndProgress.Cancelled())
        {
            nLength -= RemoveMarkedColumns(arrTexts, marks, c);
            return false;
        }
    }
    nLength -= RemoveMarkedColumns(arrTexts, marks, nColumns);
    wndProgress.Hide();
    return true;
}
}  // namespace

int FormatHandler::GetShortestLength(CStringArray& arrTexts)
{
    int nShortest = GetStringAt(&arrTexts, 0).GetLength();
    for (int i = 1; i < arrTexts.GetSize(); ++i)
        if (arrTexts[i].GetLength() <= nShortest)
            nShortest = arrTexts[i].GetLength();
    return nShortest;
}

int FormatHandler::GetLongestLength(CStringArray& arrTexts)
{
    int nLongest = GetStringAt(&arrTexts, 0).GetLength();
    for (int i = 1; i < arrTexts.GetSize(); ++i)
        if (arrTexts[i].GetLength() >= nLongest)
            nLongest = arrTexts[i].GetLength();
    return nLongest;
}

BOOL FormatHandler::IsEmptyColumn(CStringArray& arrTexts, int nColumn)
{
    for (int i = 0; i < arrTexts.GetSize(); ++i)
        if (!kGap(CheckedGetAt(arrTexts[i], nColumn)))
            return FALSE;
    return TRUE;
}

BOOL FormatHandler::IsGapColumn(CStringArray& arrTexts, int nColumn)
{
    for (int i = 0; i < arrTexts.GetSize(); ++i)
        if (kGap(CheckedGetAt(arrTexts[i], nColumn)))
            return TRUE;
    return FALSE;
}

BOOL FormatHandler::IsNonNucleotideColumn(CStringArray& arrTexts, int nColumn)
{
    for (int i = 0; i < arrTexts.GetSize(); ++i)
        if (!kNucleotide(CheckedGetAt(arrTexts[i], nColumn)))
            return TRUE;
    return FALSE;
}

int FormatHandler::ProcessAlignment(CStringArray& arrTexts, CPtrArray* pArray)
{
    CreateProgress();
    const int n = static_cast<int>(pArray->GetSize());
    if (n == 0)
        return 0;
    if (n == 1)
    {
        const CString& strText = GetSequenceAt(pArray, 0)->m_strSequence;
        arrTexts.Add(strText);
        return strText.GetLength();
    }

    AlignmentProcessingDialog dlg(nullptr);
    if (dlg.DoModal() != IDOK)
        return 0;

    arrTexts.SetSize(n);
    for (int i = 0; i < n; ++i)
        arrTexts[i] = GetSequenceAt(pArray, i)->m_strSequence;

    int nLength = 0;
    if (dlg.m_nSizeOpt == AlignmentProcessingDialog::kTruncate)
    {
        nLength = GetShortestLength(arrTexts);
        for (int i = 0; i < n; ++i)
            if (arrTexts[i].GetLength() > nLength)
                arrTexts[i].str().resize(static_cast<size_t>(nLength));
    }
    else
    {
        // Pad, also for a setting the dialog could not show (never stored by it).
        nLength = GetLongestLength(arrTexts);
        for (int i = 0; i < n; ++i)
            if (arrTexts[i].GetLength() < nLength)
                arrTexts[i].str().resize(static_cast<size_t>(nLength), kPadChar);
    }

    if (dlg.m_bRemGaps)
    {
        if (!RunColumnStep(m_wndProgress, arrTexts, nLength, "Checking for columns with gaps", ColumnTest::Gap))
            return 0;
    }
    else if (dlg.m_bRemEmpty)
    {
        if (!RunColumnStep(m_wndProgress, arrTexts, nLength, "Checking for empty columns", ColumnTest::Empty))
            return 0;
    }
    if (dlg.m_bRemOthers)
    {
        if (!RunColumnStep(m_wndProgress, arrTexts, nLength, "Checking for non-nucleotide characters",
                           ColumnTest::NonNucleotide))
            return 0;
    }
    return nLength;
}
