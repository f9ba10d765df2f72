// Trace trimming: the trimming rules as tables, and the "Trace file
// processing" dialog driven as a user would.
#include "ProcessingTest.h"

#include <random>

#include "conversion/traces/TraceProcessingDialog.h"

namespace
{
using Trim = TraceProcessingDialog;

// A text of n bases without N: ACGT repeated.
std::string Bases(size_t n)
{
    // Tests trace trimming two ways: as rules, by setting TraceProcessingDialog's fields and
    // calling ApplyTrim or FindAutoCutoff, and as a modal dialog run against the headless backend
    // with a script. Bases and WithNs build ACGT texts with N's, or another character, at chosen
    // positions. Settings holds the trimming fields in the order Apply copies them. RunTrim copies
    // a text into the dialog, runs DoModal and copies the possibly trimmed text back. Kept ranges
    // are half-open indexes into the untrimmed text, and expected messages are loaded from the
    // same text resources the dialog uses.
    std::string s(n, 'A');
    for (size_t i = 0; i < n; ++i)
        s[i] = "ACGT"[i % 4];
    return s;
}

std::string WithNs(size_t n, std::initializer_list<size_t> positions, char ch = 'N')
{
    std::string s = Bases(n);
    // Positions must be below n; the character parameter lets a test place a lower-case n or a NUL
    // instead of N.
    for (size_t p : positions)
        s[p] = ch;
    return s;
}

// Cases build this by position, so braces fill bLeft, bRight, nType, nRightCutoff, nLeftCutoff,
// nWindow and nCount in turn, and any field left out keeps its initializer.
struct Settings
{
    int bLeft = 0;
    int bRight = 0;
    int nType = 0;
    int nRightCutoff = 300;
    int nLeftCutoff = 0;
    int nWindow = 20;
    int nCount = 2;
};

void Apply(Trim& dlg, const Settings& s)
{
    dlg.m_bTrimLeft = s.bLeft;
    dlg.m_bTrimRight = s.bRight;
    dlg.m_nRightTrimType = s.nType;
    dlg.m_nRightTrimCutoff = s.nRightCutoff;
    dlg.m_nLeftTrimCutoff = s.nLeftCutoff;
    dlg.m_nRightTrimWindow = s.nWindow;
    dlg.m_nRightTrimN = s.nCount;
}

class TrimTest : public ProcessingTest
{
};

TEST_F(TrimTest, ApplyTrimKeepsTheDocumentedRange)
{
    // autoCut turns the 3' end on with type 0, the automated search, and fixed300 uses type 1 at
    // position 300.
    const Settings autoCut{0, 1, 0};
    const Settings fixed300{0, 1, 1, 300};
    struct Case
    {
        const char* what;
        Settings settings;
        std::string text;
        int nStart;  // kept range in the untrimmed text
        int nEnd;
    };
    // The automated cut falls at the first N at position 30 or later that opens a 20-base window
    // holding the required count of N's. N's at 150 and 160 keep 0..150, and N's at 190 and 195
    // leave no whole window. An N at 25 with one at 40 finds none, because the N at 40 is alone in
    // its window. A 30-base text is never trimmed, while 31 bases with a 5' cut of 5 and a fixed
    // position of 10 keep 5..10. A 5' cut beyond the 3' end, or a negative cut, is ignored.
    const Case cases[] = {
        {"30 bases are never trimmed", {1, 1, 1, 10, 5}, Bases(30), 0, 30},
        {"31 bases can be", {1, 1, 1, 10, 5}, Bases(31), 5, 10},
        {"auto: first N opening a window with 2 N's", autoCut, WithNs(200, {150, 160}), 0, 150},
        {"auto: window must start at 30 or later", autoCut, WithNs(200, {25, 40}), 0, 200},
        {"auto: window must fit in the text", autoCut, WithNs(200, {190, 195}), 0, 200},
        {"auto: lone N, two required", autoCut, WithNs(200, {100}), 0, 200},
        {"auto: lone N, one required", {0, 1, 0, 300, 0, 20, 1}, WithNs(200, {100}), 0, 100},
        {"auto: lower-case n never counts", autoCut, WithNs(200, {100, 101, 102, 103}, 'n'), 0, 200},
        {"auto: any type other than 1", {0, 1, 7}, WithNs(200, {150, 160}), 0, 150},
        {"auto: only N's at position 30 on count", autoCut, WithNs(200, {29, 30}), 0, 200},
        {"auto: N at 30 opens the cut", autoCut, WithNs(200, {30, 31}), 0, 30},
        {"auto: a NUL byte does not shift the cut", autoCut, WithNs(200, {150, 160, 50}, 'N').replace(50, 1, 1, '\0'),
         0, 150},
        {"fixed beyond the end keeps the 3' end", fixed300, Bases(250), 0, 250},
        {"5' only", {1, 0, 0, 300, 20}, Bases(100), 20, 100},
        {"5' cut-off not below the trimmed length", {1, 1, 1, 100, 120}, Bases(400), 0, 100},
        {"both ends", {1, 1, 1, 300, 20}, Bases(400), 20, 300},
        {"3' check box off", {0, 0, 1, 10}, Bases(100), 0, 100},
        {"negative fixed cut-off cuts nothing", {0, 1, 1, -5}, Bases(100), 0, 100},
        {"negative 5' cut-off cuts nothing", {1, 0, 0, 300, -5}, Bases(100), 0, 100},
    };
    for (const Case& c : cases)
    {
        Trim dlg;
        Apply(dlg, c.settings);
        CString str(c.text);
        dlg.ApplyTrim(str);
        // ApplyTrim trims the string in place and records the kept range in m_nKeptStart and
        // m_nKeptEnd.
        EXPECT_EQ(str.str(), c.text.substr(c.nStart, c.nEnd - c.nStart)) << c.what;
        EXPECT_EQ(dlg.m_nKeptStart, c.nStart) << c.what;
        EXPECT_EQ(dlg.m_nKeptEnd, c.nEnd) << c.what;
    }
}

// The cut-off search as stated: at each N with a whole window left, count
// the N's of the window one by one.
int ReferenceAutoCutoff(const std::string& t, int nWindow, int nCount)
{
    // The text ends at its last character even for windows below 1.
    for (size_t p = 0; p < t.size() && static_cast<long long>(t.size() - p) >= nWindow; ++p)
    {
        // Only upper-case N opens or counts, and a window below 1 never matches. A count of 0 or
        // less is met by the opening N itself. The result is the length from the opening N to the
        // end, not its position: for ANNA with window 2 and count 2, the N at 1 qualifies, giving
        // 3.
        if (t[p] == 'N' && nWindow > 0)
        {
            int n = 0;
            for (int k = 0; k < nWindow; ++k)
                if (t[p + k] == 'N' && ++n >= nCount)
                    return static_cast<int>(t.size() - p);
        }
    }
    // Zero means no qualifying window, so nothing is cut; the 30-base minimum belongs to
    // ApplyTrim, not to this search.
    return 0;
}

TEST_F(TrimTest, FindAutoCutoffMatchesTheWindowSearch)
{
    struct Case
    {
        const char* text;
        int nWindow;
        int nCount;
        int nExpected;
    };
    // ANAN with window 2 finds no window holding two N's, but window 3 does, from position 1. In
    // nNN the lower-case n neither opens nor counts, so the N at 1 gives 2.
    const Case cases[] = {
        {"ANNA", 2, 2, 3}, {"ANAN", 2, 2, 0}, {"ANAN", 3, 2, 3}, {"NNNN", 5, 1, 0},
        {"AAAN", 1, 1, 1}, {"ANNN", 0, 0, 0}, {"ANNN", -3, 1, 0}, {"", 1, 1, 0},
        {"AN", 1, 0, 1},   {"nNN", 2, 2, 2},
    };
    for (const Case& c : cases)
    {
        Trim dlg;
        dlg.m_nRightTrimWindow = c.nWindow;
        dlg.m_nRightTrimN = c.nCount;
        EXPECT_EQ(dlg.FindAutoCutoff(c.text), c.nExpected) << c.text << " W" << c.nWindow << " M" << c.nCount;
    }

    // Random texts rich in N against the window-by-window search.
    std::mt19937 rng(7);
    // The fixed seed makes every run repeat the same 2000 rounds. Texts run up to 59 characters,
    // windows from -1 to 10 and counts from -1 to 6, so the values below 1 are covered.
    for (int round = 0; round < 2000; ++round)
    {
        std::string t(rng() % 60, 'A');
        for (char& ch : t)
            ch = "ANNCGn"[rng() % 6];
        Trim dlg;
        dlg.m_nRightTrimWindow = static_cast<int>(rng() % 12) - 1;
        dlg.m_nRightTrimN = static_cast<int>(rng() % 8) - 1;
        // ASSERT stops at the first mismatch, so one failing text is reported rather than many.
        ASSERT_EQ(dlg.FindAutoCutoff(t.c_str()), ReferenceAutoCutoff(t, dlg.m_nRightTrimWindow, dlg.m_nRightTrimN))
            << t << " W" << dlg.m_nRightTrimWindow << " M" << dlg.m_nRightTrimN;
    }
}

// Runs the dialog on a text with a script; returns DoModal's result.
INT_PTR RunTrim(HeadlessBackend& ui, CString& strText, DialogScript script)
{
    // The script must be queued before DoModal runs the dialog, and the dialog's final text is
    // copied back whether or not it was trimmed.
    ui.ScriptDialog(Trim::IDD, std::move(script));
    Trim dlg;
    dlg.m_strSequence = strText;
    const INT_PTR nResult = dlg.DoModal();
    strText = dlg.m_strSequence;
    return nResult;
}

// Script steps that type every field: 5' cut-off, fixed position, window and N count.
DialogScript TypeAll(const char* lpszLeft, const char* lpszRight, const char* lpszWindow, const char* lpszCount)
{
    // Fixed is clicked before the 3' position is typed, and Automated before the window and count,
    // so each group's edits are enabled when typed; the script ends with the automated type
    // chosen.
    return {Dlg::Check(Trim::IDC_TRIM_LEFT, true),  Dlg::SetText(Trim::IDC_LEFT_CUTOFF, lpszLeft),
            Dlg::Check(Trim::IDC_TRIM_RIGHT, true), Dlg::Click(Trim::IDC_FIXED),
            Dlg::SetText(Trim::IDC_RIGHT_CUTOFF, lpszRight), Dlg::Click(Trim::IDC_AUTOMATED),
            Dlg::SetText(Trim::IDC_WINDOW, lpszWindow), Dlg::SetText(Trim::IDC_N_COUNT, lpszCount)};
}

TEST_F(TrimTest, ValidationShowsTheFirstFailureAndFocusesItsEdit)
{
    struct Case
    {
        const char *left, *right, *window, *count;
        UINT nMessage;
        int nFocus;
    };
    // Validation goes in field order and reports only the first failure, focusing its edit. A
    // negative 5' cut-off fails before anything else. A 5' cut of 20 above a fixed position of 10
    // fails on the fixed edit, and a fixed position of 0 fails even though Automated is selected.
    // A window of 0 fails, as do 6 N's required in a window of 5.
    const Case cases[] = {
        {"-1", "-1", "0", "5", 115, Trim::IDC_LEFT_CUTOFF},
        {"0", "-1", "0", "5", 115, Trim::IDC_RIGHT_CUTOFF},
        {"20", "10", "0", "5", 116, Trim::IDC_RIGHT_CUTOFF},
        {"0", "0", "20", "2", 116, Trim::IDC_RIGHT_CUTOFF},
        {"0", "300", "0", "0", 115, Trim::IDC_WINDOW},
        {"0", "300", "5", "6", 111, Trim::IDC_N_COUNT},
    };
    for (const Case& c : cases)
    {
        m_ui.ClearRecords();
        int nFocus = 0;
        DialogScript script = TypeAll(c.left, c.right, c.window, c.count);
        script.push_back(Dlg::Command(Trim::IDC_APPLY));
        script.push_back(Dlg::OK());
        // This step runs after the refused OK while the dialog is still open, so it sees where
        // focus was left.
        script.push_back(Dlg::Call([&](CDialog&) {
            CWnd* pFocus = CWnd::GetFocus();
            nFocus = pFocus != nullptr ? pFocus->GetDlgCtrlID() : 0;
        }));
        CString text(Bases(100));
        // Without an accepted OK, the run ends with IDCANCEL and the caller's 100 bases are
        // untouched.
        EXPECT_EQ(RunTrim(m_ui, text, script), IDCANCEL) << c.left << " " << c.right;
        // Apply and OK each refuse with the same message; the dialog stays open.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, LoadText(c.nMessage))) << c.left << " " << c.right;
        EXPECT_EQ(m_ui.MessageBoxes().at(0).Icon(), static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(nFocus, c.nFocus) << c.left << " " << c.right;
        EXPECT_EQ(text.GetLength(), 100);
    }
    // A refused run stores no settings.
    EXPECT_FALSE(HasEntry("TraceData", "TrimLeft"));
}

TEST_F(TrimTest, StoredCutoffsOfZeroFailEvenWithBothEndsOff)
{
    // Both ends are off by default, yet a stored fixed position of 0 still fails, so validation
    // ignores the check boxes.
    WriteInt("TraceData", "RightTrimCutoff", 0);
    CString text(Bases(100));
    EXPECT_EQ(RunTrim(m_ui, text, {Dlg::OK()}), IDCANCEL);
    // Once while the preview runs at start-up, once for OK.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, LoadText(116)));
    EXPECT_EQ(text.GetLength(), 100);
}

TEST_F(TrimTest, OkTrimsAndWritesAllSettingsCancelWritesNothing)
{
    CString text(Bases(400));
    DialogScript script = TypeAll("20", "300", "15", "3");
    // Clicking Fixed last makes the stored type 1, while the window of 15 and count of 3 typed
    // earlier are still kept.
    script.push_back(Dlg::Click(Trim::IDC_FIXED));
    script.push_back(Dlg::Cancel());
    EXPECT_EQ(RunTrim(m_ui, text, script), IDCANCEL);
    EXPECT_EQ(text.GetLength(), 400);
    for (const char* key : {"TrimLeft", "TrimRight", "RightTrimCutoff", "LeftTrimCutoff", "RightTrimType",
                            "RightTrimWindow", "RightTrimN", "ShowTraceDlg"})
        EXPECT_FALSE(HasEntry("TraceData", key)) << key;

    // The same script is rerun with OK in place of Cancel; the text still has 400 bases because
    // the cancelled run left it alone.
    script.back() = Dlg::OK();
    EXPECT_EQ(RunTrim(m_ui, text, script), IDOK);
    // A 5' cut of 20 and a fixed position of 300 keep bases 20 through 299.
    EXPECT_EQ(text.str(), Bases(400).substr(20, 280));
    const std::pair<const char*, int> expected[] = {
        {"TrimLeft", 1},        {"TrimRight", 1},        {"RightTrimCutoff", 300}, {"LeftTrimCutoff", 20},
        {"RightTrimType", 1},   {"RightTrimWindow", 15}, {"RightTrimN", 3},        {"ShowTraceDlg", 1},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ProfileInt("TraceData", key), value) << key;
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(TrimTest, ControlsFollowTheCheckBoxesAndRadioButtons)
{
    struct State
    {
        bool left, right, automated, fixed;
    };
    std::vector<State> states;
    // Each snapshot first checks that the labels and edits within a group share one enabled state,
    // then records one control per group.
    auto record = Dlg::Call([&](CDialog& dlg) {
        auto on = [&](int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled() != FALSE; };
        EXPECT_EQ(on(Trim::IDC_LEFT_LABEL), on(Trim::IDC_LEFT_CUTOFF));
        EXPECT_EQ(on(Trim::IDC_AUTOMATED), on(Trim::IDC_FIXED));
        EXPECT_EQ(on(Trim::IDC_WINDOW), on(Trim::IDC_N_COUNT));
        EXPECT_EQ(on(Trim::IDC_WINDOW_LABEL), on(Trim::IDC_N_LABEL));
        EXPECT_EQ(on(Trim::IDC_WINDOW), on(Trim::IDC_WINDOW_LABEL));
        EXPECT_EQ(on(Trim::IDC_CUTOFF_LABEL), on(Trim::IDC_RIGHT_CUTOFF));
        states.push_back({on(Trim::IDC_LEFT_CUTOFF), on(Trim::IDC_FIXED), on(Trim::IDC_WINDOW),
                          on(Trim::IDC_RIGHT_CUTOFF)});
    });
    CString text(Bases(100));
    // A snapshot is taken at the start and after each click: 5' on, 3' on, Fixed, 3' off and 5'
    // off.
    RunTrim(m_ui, text,
            {record, Dlg::Click(Trim::IDC_TRIM_LEFT), record, Dlg::Click(Trim::IDC_TRIM_RIGHT), record,
             Dlg::Click(Trim::IDC_FIXED), record, Dlg::Click(Trim::IDC_TRIM_RIGHT), record,
             Dlg::Click(Trim::IDC_TRIM_LEFT), record, Dlg::Cancel()});
    const std::vector<std::tuple<bool, bool, bool, bool>> expected = {
        {false, false, false, false},  // defaults: both ends off
        {true, false, false, false},   // 5' on
        {true, true, true, false},     // 3' on, automated
        {true, true, false, true},     // fixed
        {true, false, false, false},   // 3' off again
        {false, false, false, false},  // 5' off again
    };
    ASSERT_EQ(states.size(), expected.size());
    for (size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(std::make_tuple(states[i].left, states[i].right, states[i].automated, states[i].fixed),
                  expected[i])
            << "state " << i;
}

TEST_F(TrimTest, ApplyGreysTheCutPartsOfTheUntrimmedPreview)
{
    // The stored settings give a 5' cut of 20 and the fixed type, leaving the initial fixed
    // position, which the first snapshot shows as 300.
    WriteInt("TraceData", "TrimLeft", 1);
    WriteInt("TraceData", "LeftTrimCutoff", 20);
    WriteInt("TraceData", "TrimRight", 1);
    WriteInt("TraceData", "RightTrimType", 1);
    std::vector<std::tuple<int, int, int>> ranges;  // start, end, text length
    auto record = Dlg::Call([&](CDialog& dlg) {
        // The preview is reached through the dialog object passed to the script step.
        const TrimPreviewWnd& preview = static_cast<Trim&>(dlg).m_wndPreview;
        ranges.emplace_back(preview.GetKeptStart(), preview.GetKeptEnd(), preview.GetText().GetLength());
    });
    CString text(Bases(400));
    RunTrim(m_ui, text,
            {record, Dlg::SetText(Trim::IDC_RIGHT_CUTOFF, "100"), record, Dlg::Command(Trim::IDC_APPLY), record,
             Dlg::Cancel()});
    // Typing 100 does not move the preview; only Apply does. The preview keeps the whole 400-base
    // text, with the cut parts outside the kept range.
    const std::vector<std::tuple<int, int, int>> expected = {{20, 300, 400}, {20, 300, 400}, {20, 100, 400}};
    EXPECT_EQ(ranges, expected);
    // Cancel leaves the caller's text untrimmed.
    EXPECT_EQ(text.GetLength(), 400);
}

TEST_F(TrimTest, InvalidStoredSettingsShowTheWholeTextAsKept)
{
    // A stored window of 0 fails validation when the dialog opens, with one message, and the
    // preview then marks all of 0 to 50 as kept.
    WriteInt("TraceData", "RightTrimWindow", 0);
    int nStart = -1, nEnd = -1;
    CString text(Bases(50));
    RunTrim(m_ui, text, {Dlg::Call([&](CDialog& dlg) {
                             nStart = static_cast<Trim&>(dlg).m_wndPreview.GetKeptStart();
                             nEnd = static_cast<Trim&>(dlg).m_wndPreview.GetKeptEnd();
                         }),
                         Dlg::Cancel()});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadText(115)});
    EXPECT_EQ(std::make_pair(nStart, nEnd), std::make_pair(0, 50));
}

TEST_F(TrimTest, SwitchingTheDialogOffTrimsLaterRecordsSilently)
{
    CString first(Bases(100));
    // Unchecking the show box and pressing OK trims to 90, stores ShowTraceDlg=0 and shows the
    // notice for a disabled dialog.
    EXPECT_EQ(RunTrim(m_ui, first,
                      {Dlg::Check(Trim::IDC_TRIM_LEFT, true), Dlg::SetText(Trim::IDC_LEFT_CUTOFF, "10"),
                       Dlg::Check(Trim::IDC_SHOW, false), Dlg::OK()}),
              IDOK);
    EXPECT_EQ(first.GetLength(), 90);
    EXPECT_EQ(ProfileInt("TraceData", "ShowTraceDlg"), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadText(2)});
    EXPECT_EQ(LoadText(2),
              "You have disabled the \"Trace file processing\" dialog box.  Tesselon will use the default values set "
              "in the options dialog box.  To re-enable this dialog box, check \"Trace processing\" in the "
              "\"dialogs\" tab of the \"options\" dialog box.");

    // Hidden: stored settings apply without validation, writing or messages.
    WriteInt("TraceData", "RightTrimWindow", 0);  // would fail validation
    CString second(Bases(100));
    Trim dlg;
    dlg.m_strSequence = second;
    // DoModal returns IDOK with no second dialog or message, and the stored 5' cut of 10 leaves 90
    // bases; the stored window stays 0 because nothing is written.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strSequence.GetLength(), 90);
    EXPECT_EQ(m_ui.DialogsShown().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ProfileInt("TraceData", "RightTrimWindow"), 0);
}

TEST_F(TrimTest, AnEditWithoutAnIntegerKeepsTheDialogOpen)
{
    CString text(Bases(100));
    // OK with 5x is refused by the framework's integer check before the dialog's own validation
    // runs, so the scripted Cancel that follows closes the dialog.
    EXPECT_EQ(RunTrim(m_ui, text,
                      {Dlg::Check(Trim::IDC_TRIM_RIGHT, true), Dlg::Click(Trim::IDC_FIXED),
                       Dlg::SetText(Trim::IDC_RIGHT_CUTOFF, "5x"), Dlg::OK(), Dlg::Cancel()}),
              IDCANCEL);
    // Only the framework's own message; no validation message, nothing written.
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText.str(), "Please enter an integer.");
    EXPECT_FALSE(HasEntry("TraceData", "RightTrimCutoff"));
}

TEST_F(TrimTest, HelpAndPreviewPlacement)
{
    CRect rcPreview, rcFrame;
    DWORD dwHelpId = 0;
    CString text(Bases(100));
    // Help on the 3' position edit asks for a context popup keyed on a fixed base plus the control
    // ID, a different base from the degap dialog's; the dialog's own help ID is its resource ID.
    RunTrim(m_ui, text, {Dlg::Help(Trim::IDC_RIGHT_CUTOFF), Dlg::Call([&](CDialog& dlg) {
                             static_cast<Trim&>(dlg).m_wndPreview.GetWindowRect(&rcPreview);
                             dlg.GetDlgItem(Trim::IDC_PREVIEW_FRAME)->GetWindowRect(&rcFrame);
                             dwHelpId = dlg.GetWindowContextHelpId();
                         }),
                         Dlg::Cancel()});
    ASSERT_EQ(m_ui.HelpRequests().size(), 1u);
    EXPECT_EQ(m_ui.HelpRequests()[0].dwData, 0x938D0000u + Trim::IDC_RIGHT_CUTOFF);
    EXPECT_EQ(m_ui.HelpRequests()[0].nCmd, static_cast<UINT>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(dwHelpId, static_cast<DWORD>(Trim::IDD));
    EXPECT_FALSE(rcFrame.IsRectEmpty());
    // The preview covers the frame control's screen rectangle exactly.
    EXPECT_EQ(rcPreview, rcFrame);
}
}  // namespace
