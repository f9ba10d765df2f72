// Alignment processing: padding and truncation, the column tests and steps,
// Cancel during a step, and the "Alignment processing" dialog.
#include "ProcessingTest.h"

#include <functional>
#include <random>

#include "conversion/processing/AlignmentProcessingDialog.h"

namespace
{
using Align = AlignmentProcessingDialog;
using Texts = std::vector<std::string>;

// A back end that notes the progress text at every pump of the progress
// window and presses Escape at a chosen pump (1-based; 0 never).
class PumpWatcher : public HeadlessBackend
{
public:
    BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) override
    {
        // Only non-removing peeks count, and only while a progress window is attached and Escape
        // is still unsent. Each counted pump records the progress label at that moment, so m_pumps
        // lists the labels in order. When the 1-based count reaches m_nEscapeAt, Escape is
        // requested once. A value of 0 never matches.
        if (!bRemove && m_pProgress != nullptr && !m_bEscapeSent)
        {
            CString strText;
            m_pProgress->GetDlgItemText(tesselon::ProgressWindow::kIdText, strText);
            m_pumps.push_back(strText.str());
            if (static_cast<int>(m_pumps.size()) == m_nEscapeAt)
            {
                RequestEscape();
                m_bEscapeSent = true;
            }
        }
        return HeadlessBackend::PeekMessage(pMsg, hWnd, nMin, nMax, bRemove);
    }
    // Tests point this at a handler's window before a run and reset it to nullptr afterwards, so
    // later peeks are not recorded.
    CWnd* m_pProgress = nullptr;
    int m_nEscapeAt = 0;
    bool m_bEscapeSent = false;
    Texts m_pumps;
};

// The four fields mirror the stored "Alignments" integers and fill in this order, so {1, 0, 1}
// means pad plus gap removal. In RunReference, an nSizeOpt of 0 truncates to the shortest text and
// any other value pads to the longest.
struct Options
{
    int nSizeOpt = 1;
    int bRemEmpty = 0;
    int bRemGaps = 0;
    int bRemOthers = 0;
};

// The processing as a column-by-column loop that deletes one column at a
// time; pumps are counted over all steps and Escape at pump nCancelAt stops.
struct Reference
{
    // texts holds the result, and nLength is the final column count, or 0 on Cancel. pumps holds
    // one step label per column examined.
    Texts texts;
    int nLength = 0;
    bool bCancelled = false;
    Texts pumps;
};

// Lengths are first evened out by truncating, or by padding with '-'. Gap-column removal replaces
// empty-column removal when both are set. The non-nucleotide step runs only after the first step
// finished. Gaps are tilde, dash, dot and space. Nucleotides are GATCU in either case plus those
// gaps, so N is not one.
Reference RunReference(Texts texts, const Options& o, int nCancelAt = 0)
{
    auto gap = [](char c) { return std::string("~-. ").find(c) != std::string::npos; };
    auto nuc = [](char c) { return std::string("GATCUgatcu-.~ ").find(c) != std::string::npos; };
    Reference r;
    // Callers here always pass at least two texts, so texts[0] exists.
    size_t L = texts[0].size();
    for (const auto& t : texts)
    {
        L = o.nSizeOpt == 0 ? std::min(L, t.size()) : std::max(L, t.size());
    }
    for (auto& t : texts)
        t.resize(L, '-');
    // c advances only when a column stays; after a deletion the next column slides into c and is
    // tested there. Every column examined adds one pump before its test, and Escape at that pump
    // returns false before the column changes. "A--C" twice with empty removal examines columns 0,
    // 1, 1 and 1, making four pumps and leaving length 2.
    auto step = [&](const char* lpszText, const std::function<bool(size_t)>& holds) {
        for (size_t c = 0; c < L;)
        {
            r.pumps.push_back(lpszText);
            if (static_cast<int>(r.pumps.size()) == nCancelAt)
                return false;
            if (holds(c))
            {
                for (auto& t : texts)
                    t.erase(c, 1);
                --L;
            }
            else
                ++c;
        }
        return true;
    };
    // any reports whether some text has a character at column c that satisfies pred. A column is
    // empty when no text has a non-gap character there.
    auto any = [&](size_t c, auto pred) {
        for (const auto& t : texts)
            if (pred(t[c]))
                return true;
        return false;
    };
    bool bOk = true;
    if (o.bRemGaps)
        bOk = step("Checking for columns with gaps", [&](size_t c) { return any(c, gap); });
    else if (o.bRemEmpty)
        bOk = step("Checking for empty columns", [&](size_t c) { return !any(c, [&](char ch) { return !gap(ch); }); });
    if (bOk && o.bRemOthers)
        bOk = step("Checking for non-nucleotide characters",
                   [&](size_t c) { return any(c, [&](char ch) { return !nuc(ch); }); });
    // On Cancel the texts keep the deletions made before the cancelled pump, as the handler's
    // output must, but the length is 0.
    r.texts = texts;
    r.bCancelled = !bOk;
    r.nLength = bOk ? static_cast<int>(L) : 0;
    return r;
}

class AlignmentTest : public ProcessingTest
{
protected:
    void StoreSilently(const Options& o)
    {
        WriteInt("Alignments", "SizeOpt", o.nSizeOpt);
        WriteInt("Alignments", "RemEmpty", o.bRemEmpty);
        WriteInt("Alignments", "RemGaps", o.bRemGaps);
        WriteInt("Alignments", "RemOthers", o.bRemOthers);
        WriteInt("Alignments", "ShowAlignDlg", 0);
    }
    // Processes the texts with the dialog switched off.
    int Process(const Texts& in, const Options& o, Texts& out)
    {
        StoreSilently(o);
        RecordList recs;
        for (const auto& t : in)
            recs.Add(t);
        CStringArray arr;
        const int nResult = m_handler.ProcessAlignment(arr, &recs.arr);
        out = ToVector(arr);
        // ProcessAlignment writes its result to arr and must leave the records' own texts as they
        // were.
        EXPECT_EQ(recs.Texts(), in) << "the records must not change";
        return nResult;
    }
};

TEST_F(AlignmentTest, EmptyAndSingleRecordLists)
{
    // With no records the result is 0, the output is empty and the progress window reports
    // visible. A single record with RemOthers and truncation stored comes back whole, with length
    // 7.
    RecordList none;
    CStringArray arr;
    EXPECT_EQ(m_handler.ProcessAlignment(arr, &none.arr), 0);
    EXPECT_EQ(arr.GetSize(), 0);
    EXPECT_TRUE(m_handler.m_wndProgress.IsWindowVisible());

    // One record comes back as it is, whatever the settings; no dialog.
    WriteInt("Alignments", "RemOthers", 1);
    WriteInt("Alignments", "SizeOpt", 0);
    RecordList one{"AC-N x~"};
    EXPECT_EQ(m_handler.ProcessAlignment(arr, &one.arr), 7);
    EXPECT_EQ(ToVector(arr), Texts{"AC-N x~"});
    EXPECT_TRUE(m_ui.DialogsShown().empty());
}

TEST_F(AlignmentTest, PaddingTruncationAndColumnRemoval)
{
    struct Case
    {
        const char* what;
        Texts in;
        Options options;
        Texts out;
        int nLength;
    };
    // "padding makes gap columns": "AC" becomes "AC--", so columns 2 and 3 are gap columns and go.
    // "gaps then others": the gap step removes column 1, then the X column goes, leaving "AG" and
    // "CT".
    const Case cases[] = {
        {"pad", {"ACGTA", "ACG", "ACGT"}, {1}, {"ACGTA", "ACG--", "ACGT-"}, 5},
        {"truncate", {"ACGTA", "ACG", "ACGT"}, {0}, {"ACG", "ACG", "ACG"}, 3},
        {"truncate to an empty text", {"ACGT", ""}, {0, 1, 1, 1}, {"", ""}, 0},
        {"empty column", {"A-", "C.", "G~", "T "}, {1, 1}, {"A", "C", "G", "T"}, 1},
        {"empty column, gaps", {"A-", "C.", "G~", "T "}, {1, 0, 1}, {"A", "C", "G", "T"}, 1},
        {"letter and gap: gaps only", {"AA", "C-"}, {1, 1}, {"AA", "C-"}, 2},
        {"letter and gap: gaps", {"AA", "C-"}, {1, 0, 1}, {"A", "C"}, 1},
        {"N or n is not nucleotide", {"ANnC", "AGGC"}, {1, 0, 0, 1}, {"AC", "AC"}, 2},
        {"G a u gaps stay", {"Ga-~", "Gau."}, {1, 0, 0, 1}, {"Ga-~", "Gau."}, 4},
        {"adjacent columns both go", {"A--C", "A--C"}, {1, 1}, {"AC", "AC"}, 2},
        {"padding makes gap columns", {"ACGT", "AC"}, {1, 0, 1}, {"AC", "AC"}, 2},
        {"everything removed", {"--", ".."}, {1, 1}, {"", ""}, 0},
        {"protein loses non-GATCU columns", {"MKVL", "MRVA"}, {1, 0, 0, 1}, {"", ""}, 0},
        {"gaps then others", {"A-XG", "C-AT"}, {1, 1, 1, 1}, {"AG", "CT"}, 2},
    };
    for (const Case& c : cases)
    {
        Texts out;
        EXPECT_EQ(Process(c.in, c.options, out), c.nLength) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    // Every case ran with the dialog off, so neither a dialog nor a message box may have appeared.
    EXPECT_TRUE(m_ui.DialogsShown().empty());
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(AlignmentTest, ColumnTests)
{
    CStringArray arr;
    for (const char* t : {"A-N.", "--a~", "-- G"})
        arr.Add(t);
    struct Case
    {
        int nColumn;
        BOOL bEmpty, bGap, bOther;
    };
    // Column 0 (A, -, -) holds a gap. Column 1 holds only dashes, so it is empty. Column 2 (N, a,
    // space) has a gap and the non-nucleotide N. Column 3 (., ~, G) has gaps only. With no texts,
    // any column counts as empty.
    const Case cases[] = {{0, FALSE, TRUE, FALSE}, {1, TRUE, TRUE, FALSE}, {2, FALSE, TRUE, TRUE},
                          {3, FALSE, TRUE, FALSE}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_handler.IsEmptyColumn(arr, c.nColumn), c.bEmpty) << c.nColumn;
        EXPECT_EQ(m_handler.IsGapColumn(arr, c.nColumn), c.bGap) << c.nColumn;
        EXPECT_EQ(m_handler.IsNonNucleotideColumn(arr, c.nColumn), c.bOther) << c.nColumn;
    }
    CStringArray none;
    EXPECT_TRUE(m_handler.IsEmptyColumn(none, 0));
    // A column outside a text is the index error of resource 117.
    bool bThrown = false;
    try
    {
        m_handler.IsGapColumn(arr, 4);
    }
    catch (CUserException&)
    {
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText.str(), LoadText(117));

    // Across these lengths of 3, 1, 5 and 1, the shortest is 1 and the longest is 5.
    CStringArray lengths;
    for (const char* t : {"AAA", "A", "AAAAA", "A"})
        lengths.Add(t);
    EXPECT_EQ(m_handler.GetShortestLength(lengths), 1);
    EXPECT_EQ(m_handler.GetLongestLength(lengths), 5);
}

TEST_F(AlignmentTest, MatchesTheColumnByColumnLoopIncludingCancel)
{
    // Each round builds random texts from letters, gaps, N, lowercase g and u, and X, with random
    // options. In two rounds out of three, Escape comes at a random pump. The handler's length,
    // texts and sequence of progress labels must equal the reference. Seed 11 makes every run
    // repeat the same rounds.
    PumpWatcher ui;
    ScopedBackend use(ui);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round)
    {
        Texts in(2 + rng() % 4);
        for (auto& t : in)
        {
            t.resize(rng() % 12);
            for (char& ch : t)
                ch = "AC-.~ NgTuX"[rng() % 11];
        }
        const Options o{static_cast<int>(rng() % 2), static_cast<int>(rng() % 2), static_cast<int>(rng() % 3 == 0),
                        static_cast<int>(rng() % 2)};
        const Reference full = RunReference(in, o);
        // The cancel pump lies between 1 and the full run's pump count, so Escape always lands
        // inside a step. It is 0 every third round and when nothing pumps.
        const int nCancelAt = round % 3 == 0 || full.pumps.empty() ? 0 : 1 + static_cast<int>(rng() % full.pumps.size());
        const Reference ref = RunReference(in, o, nCancelAt);

        FormatHandler handler(nullptr, "out.aln");
        ui.m_pProgress = &handler.m_wndProgress;
        ui.m_nEscapeAt = nCancelAt;
        // Resetting the watcher lets Escape be sent again in this round and clears the labels of
        // the previous one.
        ui.m_bEscapeSent = false;
        ui.m_pumps.clear();
        StoreSilently(o);
        RecordList recs;
        for (const auto& t : in)
            recs.Add(t);
        CStringArray arr;
        const int nResult = handler.ProcessAlignment(arr, &recs.arr);
        ASSERT_EQ(nResult, ref.nLength) << "round " << round;
        ASSERT_EQ(ToVector(arr), ref.texts) << "round " << round << " cancel at " << nCancelAt;
        ASSERT_EQ(ui.m_pumps, ref.pumps) << "round " << round;
        // The window hides itself after a step, and on Cancel.
        if (!ref.pumps.empty())
        {
            EXPECT_FALSE(handler.m_wndProgress.IsWindowVisible()) << "round " << round;
        }
        // The watcher is detached before handler leaves scope, so it never reads a destroyed
        // window.
        ui.m_pProgress = nullptr;
    }
}

TEST_F(AlignmentTest, ProgressBarRunsOverTheColumnsOfTheStep)
{
    PumpWatcher ui;
    ScopedBackend use(ui);
    ui.m_pProgress = &m_handler.m_wndProgress;
    ui.m_nEscapeAt = 3;
    Texts out;
    // Pump 1 keeps column 0, pump 2 removes the gap column 1, and at pump 3 Escape stops the step
    // with "C" now in column 1. The output keeps that one deletion and the result is 0. The bar's
    // upper bound, 5, is the column count at the step's start, and its last position is 3.
    EXPECT_EQ(Process({"A-C-G", "A-C-G"}, {1, 0, 1}, out), 0);
    EXPECT_EQ(out, (Texts{"AC-G", "AC-G"}));  // column 1 went before the Cancel
    EXPECT_EQ(m_handler.m_wndProgress.GetUpper(), 5);
    EXPECT_EQ(m_handler.m_wndProgress.GetLastPos(), 3);
    EXPECT_FALSE(m_handler.m_wndProgress.IsWindowVisible());
    ui.m_pProgress = nullptr;
}

TEST_F(AlignmentTest, DialogWritesItsSettingsOnOkOnly)
{
    RecordList recs{"AC-T", "AG"};
    CStringArray arr;
    m_ui.ScriptDialog(Align::IDD, {Dlg::Click(Align::IDC_TRUNCATE), Dlg::Check(Align::IDC_REM_GAPS, true),
                                   Dlg::Cancel()});
    // Cancel writes nothing to the profile, even after the script changed controls. OK stores all
    // five entries. Help on a control produces one help request whose data includes the control
    // id, and no message box. Truncating "AC-T" and "AG" to 2 gives "AC" and "AG".
    EXPECT_EQ(m_handler.ProcessAlignment(arr, &recs.arr), 0);
    for (const char* key : {"SizeOpt", "RemEmpty", "RemGaps", "RemOthers", "ShowAlignDlg"})
        EXPECT_FALSE(HasEntry("Alignments", key)) << key;

    m_ui.ScriptDialog(Align::IDD, {Dlg::Click(Align::IDC_TRUNCATE), Dlg::Check(Align::IDC_REM_OTHERS, true),
                                   Dlg::Help(Align::IDC_REM_OTHERS), Dlg::OK()});
    CStringArray arr2;
    EXPECT_EQ(m_handler.ProcessAlignment(arr2, &recs.arr), 2);
    EXPECT_EQ(ToVector(arr2), (Texts{"AC", "AG"}));
    const std::pair<const char*, int> expected[] = {
        {"SizeOpt", 0}, {"RemEmpty", 0}, {"RemGaps", 0}, {"RemOthers", 1}, {"ShowAlignDlg", 1}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ProfileInt("Alignments", key), value) << key;
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    ASSERT_EQ(m_ui.HelpRequests().size(), 1u);
    EXPECT_EQ(m_ui.HelpRequests()[0].dwData, 0x938C0000u + Align::IDC_REM_OTHERS);
}

TEST_F(AlignmentTest, SwitchingTheDialogOffShowsMessageOnceThenAppliesSilently)
{
    RecordList recs{"AC-T", "AG"};
    CStringArray arr;
    m_ui.ScriptDialog(Align::IDD, {Dlg::Check(Align::IDC_SHOW, false), Dlg::OK()});
    // Unchecking Show and pressing OK applies the dialog's values, stores ShowAlignDlg 0 and shows
    // the information message of resource 1 once. The second call applies the stored settings
    // silently. Padding makes "AG--", and gap removal then drops columns 2 and 3. No new dialog or
    // message appears.
    EXPECT_EQ(m_handler.ProcessAlignment(arr, &recs.arr), 4);  // stored default: pad
    EXPECT_EQ(ProfileInt("Alignments", "ShowAlignDlg"), 0);
    EXPECT_EQ(MessageTexts(), Texts{LoadText(1)});
    EXPECT_EQ(LoadText(1),
              "You have disabled the \"Alignment processing\" dialog box.  Tesselon will use the default values set "
              "in the options dialog box.  To re-enable this dialog box, check \"Alignment processing\" in the "
              "\"dialogs\" tab of the \"options\" dialog box.");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));

    WriteInt("Alignments", "RemGaps", 1);
    CStringArray arr2;
    EXPECT_EQ(m_handler.ProcessAlignment(arr2, &recs.arr), 2);
    EXPECT_EQ(ToVector(arr2), (Texts{"AC", "AG"}));
    EXPECT_EQ(m_ui.DialogsShown().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
}

TEST_F(AlignmentTest, AStoredSizeOptionOutsideTheRadioGroupPads)
{
    int nChecked = 0;
    m_ui.ScriptDialog(Align::IDD, {Dlg::Call([&](CDialog& dlg) {
                                       nChecked = dlg.GetCheckedRadioButton(Align::IDC_TRUNCATE, Align::IDC_PAD);
                                   }),
                                   Dlg::OK()});
    // A stored SizeOpt of 7 opens the dialog with the pad button checked. With the dialog off, -1
    // also pads, so out-of-range values select padding on both paths.
    WriteInt("Alignments", "SizeOpt", 7);
    RecordList recs{"ACGT", "AC"};
    CStringArray arr;
    EXPECT_EQ(m_handler.ProcessAlignment(arr, &recs.arr), 4);
    EXPECT_EQ(nChecked, Align::IDC_PAD);
    EXPECT_EQ(ToVector(arr), (Texts{"ACGT", "AC--"}));

    WriteInt("Alignments", "SizeOpt", -1);
    WriteInt("Alignments", "ShowAlignDlg", 0);
    CStringArray arr2;
    EXPECT_EQ(m_handler.ProcessAlignment(arr2, &recs.arr), 4);
    EXPECT_EQ(ToVector(arr2), (Texts{"ACGT", "AC--"}));
}
}  // namespace
