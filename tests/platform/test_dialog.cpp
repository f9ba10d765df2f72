// Modal dialogs under the headless back end: data exchange, validation,
// command dispatch, scripts and their ending rules, help requests.
#include <memory>
#include <string>

#include "PlatformTestSupport.h"

namespace {

// Two templates: every SettingsDialog test opens 100, while 101 is the small template used for the
// nested, broken and number-conversion dialogs. In 100, the Cutoff label 1007 and edit 1008 start
// disabled. The WS_GROUP on 1004 starts the radio group that DDX_Radio counts from, so 1004 is
// index 0 and 1005 is index 1. The list 1009 sorts without regard to case, so its items read
// Apple, fig, pear.
const char* const kDialogs = R"rc(
100 DIALOG 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Settings"
BEGIN
    DEFPUSHBUTTON   "OK",1,140,7,50,14
    PUSHBUTTON      "Cancel",2,140,24,50,14
    EDITTEXT        1001,10,10,40,14,ES_AUTOHSCROLL
    EDITTEXT        1002,10,30,100,14,ES_AUTOHSCROLL
    AUTOCHECKBOX    "Trim",1003,10,50,60,10
    CONTROL         "Truncate",1004,"Button",BS_AUTORADIOBUTTON | WS_GROUP,10,62,60,10
    CONTROL         "Pad",1005,"Button",BS_AUTORADIOBUTTON,10,74,60,10
    COMBOBOX        1006,10,86,60,40,CBS_DROPDOWNLIST
    LTEXT           "Cutoff:",1007,80,50,30,8,WS_DISABLED
    EDITTEXT        1008,110,48,30,14,WS_DISABLED
    LISTBOX         1009,80,62,50,40,LBS_SORT | LBS_NOTIFY
END
101 DIALOG 0, 0, 100, 40
CAPTION "Inner"
BEGIN
    DEFPUSHBUTTON   "OK",1,5,5,40,14
    EDITTEXT        1001,5,22,40,14
END
)rc";

// Binds its members to template 100 through DoDataExchange and counts the notifications its
// OnCommand sees. The tests set members before DoModal and read them after it returns.
class SettingsDialog : public CDialog {
public:
    SettingsDialog() : CDialog(100) {}

    // The starting values are loaded into the controls at init. 7 shows as "7" in 1001, m_nSize 1
    // checks Pad, m_nPick 2 selects "two", and m_bTrim 0 leaves Trim clear, so the Cutoff controls
    // stay disabled.
    int m_nCount = 7;
    CString m_strName = "abc";
    int m_bTrim = 0;
    int m_nSize = 1;
    int m_nPick = 2;
    int m_nCutoff = 0;
    CString m_strListed;
    // When set, OnInitDialog ends the dialog with IDOK before it is ever shown.
    bool m_bEndAtInit = false;
    int m_nTrimClicks = 0;
    // Stays -1 until the Trim handler has run at least once.
    int m_nTrimStateSeen = -1;
    int m_nSelChanges = 0;
    // Holds the nested dialog's DoModal result, and stays 0 unless the text of 1002 becomes
    // "inner".
    INT_PTR m_nInnerResult = 0;
    CString m_strInner;

    // The combo and list are filled before CDialog::OnInitDialog loads the members, so that index
    // 2 and the list text have items to select. UpdateCutoff runs after the load so it sees the
    // Trim state just written from m_bTrim.
    BOOL OnInitDialog() override
    {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(1006));
        for (const char* s : {"zero", "one", "two"})
            combo->AddString(s);
        auto* list = static_cast<CListBox*>(GetDlgItem(1009));
        for (const char* s : {"pear", "Apple", "fig"})
            list->AddString(s);
        CDialog::OnInitDialog();
        UpdateCutoff();
        // Ending here makes DoModal return IDOK without showing the dialog, and the script queued
        // for 100 is left unused.
        if (m_bEndAtInit)
            EndDialog(IDOK);
        return TRUE;
    }

    // Each DDV check follows the DDX it tests, so it checks the value just read. When OK is
    // refused (an unreadable text, or a count outside 1..10), the dialog stays open with a message
    // box. The members that tests read after DoModal are the ones from the last OK that succeeded.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
        DDX_Text(pDX, 1002, m_strName);
        DDX_Check(pDX, 1003, m_bTrim);
        // Saving a value outside the group gives -1, and loading such a value checks no button.
        DDX_Radio(pDX, 1004, m_nSize);
        DDX_CBIndex(pDX, 1006, m_nPick);
        DDX_Text(pDX, 1008, m_nCutoff);
        // On load, the first item that starts with the member's text is selected, and an empty
        // text selects the first item. On save, the member takes the text of the selected item.
        DDX_LBString(pDX, 1009, m_strListed);
    }

    // The notifications handled here return TRUE and stop. Any other command, IDOK and IDCANCEL
    // included, falls through to CDialog::OnCommand.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The auto check box has already toggled when BN_CLICKED arrives, so IsDlgButtonChecked
        // reads the new state. One click on the clear box records 1.
        if (LOWORD(wParam) == 1003 && HIWORD(wParam) == BN_CLICKED) {
            ++m_nTrimClicks;
            m_nTrimStateSeen = IsDlgButtonChecked(1003);
            UpdateCutoff();
            return TRUE;
        }
        if (LOWORD(wParam) == 1009 && HIWORD(wParam) == LBN_SELCHANGE) {
            ++m_nSelChanges;
            return TRUE;
        }
        // Only the exact text "inner" opens a nested modal dialog on template 101, inside this
        // handler. That dialog takes the script queued for 101, and the outer script resumes once
        // it returns.
        if (LOWORD(wParam) == 1002 && HIWORD(wParam) == EN_CHANGE) {
            CString text;
            GetDlgItemText(1002, text);
            if (text == "inner") {
                CDialog inner(101);
                m_nInnerResult = inner.DoModal();
            }
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override
    {
        // The data passed is the same sum the help test expects: for control 1003 it is
        // 0x80000000u + 100u * 65536u + 1003u.
        WinHelp(0x80000000u + 100u * 65536u + static_cast<UINT>(pHelpInfo->iCtrlId), HELP_CONTEXTPOPUP);
        return TRUE;
    }

private:
    // Keeps the Cutoff label and edit enabled exactly while Trim is checked. It runs at init and
    // after each Trim click.
    void UpdateCutoff()
    {
        const BOOL on = IsDlgButtonChecked(1003);
        GetDlgItem(1007)->EnableWindow(on);
        GetDlgItem(1008)->EnableWindow(on);
    }
};

class DialogTest : public UiTest {
protected:
    // Registers both templates before each test, so that IDs 100 and 101 resolve.
    void SetUp() override { AfxRegisterResources(kDialogs, "test"); }
};

TEST_F(DialogTest, InitialValuesReachTheControlsAndEditsComeBack)
{
    SettingsDialog dlg;
    // Runs once the dialog is up, so it sees the values loaded at init. Focus sits on OK because
    // it is the first tab stop in the template.
    m_ui.ScriptDialog(100, {Dlg::Call([](CDialog& d) {
                                CString s;
                                d.GetDlgItemText(1001, s);
                                EXPECT_EQ(s, "7");
                                d.GetDlgItemText(1002, s);
                                EXPECT_EQ(s, "abc");
                                EXPECT_EQ(d.IsDlgButtonChecked(1004), 0u);
                                EXPECT_EQ(d.IsDlgButtonChecked(1005), 1u);
                                EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1006))->GetCurSel(), 2);
                                EXPECT_FALSE(d.GetDlgItem(1008)->IsWindowEnabled());
                                EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDOK)) << "first tab stop";
                            }),
                            Dlg::SetText(1001, " 9 "), Dlg::SetText(1002, "new name"), Dlg::Click(1003),
                            Dlg::SetText(1008, "-12"), Dlg::Click(1004), Dlg::Select(1006, 0),
                            Dlg::SelectString(1009, "f"), Dlg::OK()});
    // Trace: " 9 " is accepted because blanks around an integer are allowed. Click(1003) checks
    // Trim and enables 1008, so "-12" can be typed there. SelectString(1009, "f") picks "fig" by
    // prefix and fires a single LBN_SELCHANGE.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 9);
    EXPECT_EQ(dlg.m_strName, "new name");
    EXPECT_EQ(dlg.m_bTrim, 1);
    EXPECT_EQ(dlg.m_nSize, 0) << "clicking Truncate cleared Pad";
    EXPECT_EQ(dlg.m_nPick, 0);
    EXPECT_EQ(dlg.m_nCutoff, -12);
    EXPECT_EQ(dlg.m_strListed, "fig");
    EXPECT_EQ(dlg.m_nTrimClicks, 1);
    EXPECT_EQ(dlg.m_nTrimStateSeen, 1) << "the check box changed before the handler ran";
    EXPECT_EQ(dlg.m_nSelChanges, 1);
    EXPECT_EQ(m_ui.DialogsShown(), std::vector<UINT>{100});
    // The streamed message is evaluated only when the check fails, so front() is read only on a
    // non-empty list.
    EXPECT_TRUE(m_ui.ScriptErrors().empty()) << m_ui.ScriptErrors().front();
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the dialog window ends with DoModal";
}

TEST_F(DialogTest, RefusedOkKeepsTheDialogOpenAndTheScriptGoesOn)
{
    // The application name becomes the caption of the validation message boxes.
    CWinApp app("Checker");
    SettingsDialog dlg;
    // Trace: "12x" does not parse, so OK is refused with the first message, and focus returns to
    // 1001 with its 3 characters selected. "11" parses but fails the 1..10 check, which gives the
    // second message. "4" passes, and the last OK ends the dialog.
    m_ui.ScriptDialog(100, {Dlg::SetText(1001, "12x"), Dlg::OK(), Dlg::Call([](CDialog& d) {
                                EXPECT_TRUE(d.IsModalLoopRunning());
                                EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1001));
                                int s = -1, e = -1;
                                static_cast<CEdit*>(d.GetDlgItem(1001))->GetSel(s, e);
                                EXPECT_EQ(s, 0);
                                EXPECT_EQ(e, 3) << "the faulty text is selected";
                            }),
                            Dlg::SetText(1001, "11"), Dlg::OK(), Dlg::SetText(1001, "4"), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 4);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Please enter an integer.");
    EXPECT_EQ(m_ui.MessageBoxes()[0].strCaption, "Checker");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_ui.MessageBoxes()[1].strText, "Please enter an integer between 1 and 10.");
}

TEST_F(DialogTest, ScriptRunningOutEndsWithCancelAndLeavesMembers)
{
    SettingsDialog dlg;
    // No OK succeeds before "bad" is refused, so the "3" is never saved. When the steps run out
    // with the dialog still open, it ends with IDCANCEL.
    m_ui.ScriptDialog(100, {Dlg::SetText(1001, "3"), Dlg::SetText(1001, "bad"), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nCount, 7);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
    ASSERT_EQ(m_ui.Dialogs().size(), 1u);
    EXPECT_EQ(m_ui.Dialogs()[0].nResult, IDCANCEL);
    EXPECT_EQ(m_ui.Dialogs()[0].strCaption, "Settings");
}

TEST_F(DialogTest, UnscriptedDialogIsAcceptedAsItIs)
{
    SettingsDialog dlg;
    dlg.m_nCount = 5;
    // With no script, the dialog ends as if OK were pressed on the loaded values, so every member
    // keeps or re-reads its starting value.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 5);
    EXPECT_EQ(dlg.m_nSize, 1);
    EXPECT_EQ(dlg.m_strListed, "Apple") << "an empty text selects the first item, as a prefix of all";

    SettingsDialog invalid;  // OK refused with the initial values: Cancel, never a hang
    // 50 lies outside 1..10, so the implied OK fails once with a message box.
    invalid.m_nCount = 50;
    EXPECT_EQ(invalid.DoModal(), IDCANCEL);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
}

TEST_F(DialogTest, DialogEndingDuringInitIsNotShownAndTakesNoScript)
{
    SettingsDialog dlg;
    dlg.m_bEndAtInit = true;
    // The Cancel step is never used, because the dialog ends before it is shown.
    m_ui.ScriptDialog(100, {Dlg::Cancel()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_ui.DialogsShown().empty());
    ASSERT_EQ(m_ui.Dialogs().size(), 1u);
    EXPECT_FALSE(m_ui.Dialogs()[0].bShown);
    EXPECT_EQ(m_ui.PendingDialogScripts(100), 1u);
}

TEST_F(DialogTest, OutOfRangeRadioValueChecksNothingAndReadsBackMinusOne)
{
    SettingsDialog dlg;
    // 5 is past the two-button group, so no radio button is checked and GetCheckedRadioButton
    // answers 0.
    dlg.m_nSize = 5;
    m_ui.ScriptDialog(100, {Dlg::Call([](CDialog& d) {
                                EXPECT_EQ(d.GetCheckedRadioButton(1004, 1005), 0);
                            }),
                            Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSize, -1);
}

TEST_F(DialogTest, StepsOnMissingOrDisabledControlsDoNothingAndAreListed)
{
    SettingsDialog dlg;
    // Each bad step is recorded and skipped, and the script goes on. 1008 is disabled because Trim
    // was never checked, 4242 does not exist, and SetText on the check box 1003 makes the third
    // error. m_nCutoff keeps 0 because the disabled edit still holds the "0" loaded into it.
    m_ui.ScriptDialog(100, {Dlg::SetText(1008, "5"), Dlg::Click(4242), Dlg::SetText(1003, "x"), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCutoff, 0);
    ASSERT_EQ(m_ui.ScriptErrors().size(), 3u);
    EXPECT_EQ(m_ui.ScriptErrors()[0], "dialog 100: SetText: control 1008 is disabled");
    EXPECT_EQ(m_ui.ScriptErrors()[1], "dialog 100: Click: no control 4242");
}

TEST_F(DialogTest, NestedDialogTakesItsOwnScript)
{
    SettingsDialog dlg;
    // Scripts are queued per template ID, so the order of these two calls does not decide which
    // dialog takes which script.
    m_ui.ScriptDialog(101, {Dlg::SetText(1001, "inside"), Dlg::Cancel()});
    m_ui.ScriptDialog(100, {Dlg::SetText(1002, "inner"), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nInnerResult, IDCANCEL);
    EXPECT_EQ(m_ui.DialogsShown(), (std::vector<UINT>{100, 101}));
}

TEST_F(DialogTest, HelpRequestOnAControlIsRecorded)
{
    SettingsDialog dlg;
    // The Help step delivers a help request for control 1003 to OnHelpInfo.
    m_ui.ScriptDialog(100, {Dlg::Help(1003), Dlg::Cancel()});
    dlg.DoModal();
    ASSERT_EQ(m_ui.HelpRequests().size(), 1u);
    EXPECT_EQ(m_ui.HelpRequests()[0].dwData, DWORD_PTR(0x80000000u + 100u * 65536u + 1003u));
    EXPECT_EQ(m_ui.HelpRequests()[0].nCmd, UINT(HELP_CONTEXTPOPUP));
    EXPECT_EQ(m_ui.HelpRequests()[0].nDialogID, 100u);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne)
{
    // 4711 is not among the registered templates, so DoModal fails before any dialog is recorded.
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(m_ui.Dialogs().empty());
}

TEST_F(DialogTest, MissingControlInDataExchangeIsAProgrammerError)
{
    struct Broken : CDialog {
        Broken() : CDialog(101) {}
        int m_n = 0;
        // Control 999 is not in template 101. The exchange throws std::logic_error out of DoModal
        // instead of showing a message box.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 999, m_n); }
    } dlg;
    EXPECT_THROW(dlg.DoModal(), std::logic_error);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone even when DoModal throws";
}

// How texts convert into numbers: the framework's rules, plus range checks
// where the original would wrap silently.
TEST_F(DialogTest, NumberConversionTable)
{
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    // Each row gives the text, whether UpdateData(TRUE) accepts it, and the value then expected.
    // Blanks and tabs around the number pass, but an inner blank, a hex prefix and "-0" are
    // refused. The limits of int pass, and one past the maximum fails.
    const Case ints[] = {
        {"12", true, 12},       {" \t-3 ", true, -3},   {"+5", true, 5},          {"0", true, 0},
        {"-0", false, 0},       {"", false, 0},         {"12a", false, 0},        {"1 2", false, 0},
        {"0x10", false, 0},     {"2147483647", true, 2147483647}, {"2147483648", false, 0},
        {"-2147483648", true, -2147483648LL}, {"99999999999999999999", false, 0},
    };
    struct IntDialog : CDialog {
        IntDialog() : CDialog(101) {}
        int m_n = 0;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_n); }
    };
    for (const Case& c : ints) {
        // Each case gets a new modeless window, which is destroyed before dlg leaves scope.
        IntDialog dlg;
        ASSERT_TRUE(dlg.Create(101));
        dlg.SetDlgItemText(1001, c.text);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(dlg.m_n, c.value) << "'" << c.text << "'";
        }
        dlg.DestroyWindow();
    }

    struct UintDialog : CDialog {
        UintDialog() : CDialog(101) {}
        UINT m_n = 0;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_n); }
    } u;
    ASSERT_TRUE(u.Create(101));
    u.SetDlgItemText(1001, "-1");
    // Drops the message boxes left by the int loop, so the size check counts only this refusal.
    m_ui.ClearRecords();
    EXPECT_FALSE(u.UpdateData(TRUE));
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Please enter a positive integer.");
    // The largest UINT value, which the unsigned member accepts.
    u.SetDlgItemText(1001, "4294967295");
    EXPECT_TRUE(u.UpdateData(TRUE));
    EXPECT_EQ(u.m_n, 4294967295u);

    struct RealDialog : CDialog {
        RealDialog() : CDialog(101) {}
        double m_d = 0.1;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_d); }
    } r;
    ASSERT_TRUE(r.Create(101));
    CString shown;
    r.GetDlgItemText(1001, shown);
    EXPECT_EQ(shown, "0.1") << "written with 15 significant digits";
    // The exponent form and surrounding blanks are accepted, while ".0" and "x" are refused. Only
    // the message from the last refusal is checked.
    const std::pair<const char*, bool> reals[] = {{"1e3", true}, {" 2.5 ", true}, {".0", false}, {"x", false}};
    for (const auto& [text, ok] : reals) {
        r.SetDlgItemText(1001, text);
        EXPECT_EQ(r.UpdateData(TRUE), ok ? TRUE : FALSE) << text;
    }
    EXPECT_EQ(m_ui.MessageBoxes().back().strText, "Please enter a number.");
}

// IsWindow answers from the windows that exist, never through the handle: a
// destroyed window, one freed without DestroyWindow and a null handle are all
// "no" (ASan reports the read if the handle's object is touched).
TEST_F(DialogTest, IsWindowKnowsLiveWindowsWithoutTouchingTheHandle)
{
    auto pDestroyed = std::make_unique<CWnd>();
    auto pFreed = std::make_unique<CWnd>();
    ASSERT_TRUE(pDestroyed->CreateEx(0, "AfxWnd", "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(pFreed->CreateEx(0, "AfxWnd", "b", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The handles are copied first, so the later checks use only the stale values and never the
    // objects.
    const HWND hDestroyed = pDestroyed->m_hWnd;
    const HWND hFreed = pFreed->m_hWnd;
    EXPECT_TRUE(IsWindow(hDestroyed));
    EXPECT_TRUE(IsWindow(hFreed));

    pDestroyed->DestroyWindow();
    EXPECT_FALSE(IsWindow(hDestroyed));
    pDestroyed.reset();
    pFreed.reset();
    EXPECT_FALSE(IsWindow(hDestroyed));
    EXPECT_FALSE(IsWindow(hFreed));
    EXPECT_FALSE(IsWindow(nullptr));
}

}  // namespace
