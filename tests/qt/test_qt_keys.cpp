// Keyboard behaviour of dialogs and the progress window pumping, with real
// key and mouse events (QTest). These also run under Xvfb with the xcb
// platform (ctest label qt_xcb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "conversion/FormatHandler.h"
#include "conversion/formats/GenBankHandler.h"
#include "conversion/processing/AlignmentProcessingDialog.h"
#include "platform-qt/QtBackend.h"
#include "tests/formats/PlainTestUtil.h"
#include "conversion/ProgressWindow.h"

namespace
{

// The widget that has the keyboard focus, else the dialog's own.
QWidget* FocusOr(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f != nullptr ? f : w;
}

// Activates the dialog and waits until it is the active window, because QTest delivers key clicks
// to the focus widget of the active window; under xcb activation is asynchronous. An ASSERT
// failure here only returns from this helper, so the caller's script goes on running.
void Key(QtBackend& ui, CDialog& d, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* w = ui.WidgetOf(&d);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(FocusOr(w), static_cast<Qt::Key>(key), mods);
    // Processes events so the backend's focus and command model has seen the key before the caller
    // reads focus or results.
    QCoreApplication::processEvents();
}

// Members are built in declaration order, so the application and the backend exist before
// ScopedBackend binds them; they are destroyed in reverse order, which unbinds the backend before
// it goes away.
class QtKeyboard : public ::testing::Test
{
protected:
    void SetUp() override { plaintest::EnsureResources(); }
    CWinApp app{"Tesselon"};
    QtBackend ui;
    ScopedBackend use{ui};
};

TEST_F(QtKeyboard, EnterPressesTheFocusedOrDefaultButtonEscapeCancels)
{
    using A = AlignmentProcessingDialog;
    struct Case
    {
        int nFocus;  // control to focus first
        int key;
        INT_PTR nResult;
    };
    // Each case focuses one control and then sends one key. A focused check box leaves Return to
    // the default button (OK), a focused push button is itself pressed, and Escape cancels
    // whatever holds the focus.
    const Case cases[] = {
        {A::IDC_REM_GAPS, Qt::Key_Return, IDOK},  // the default button (OK)
        {A::IDC_REM_GAPS, Qt::Key_Enter, IDOK},
        {IDCANCEL, Qt::Key_Return, IDCANCEL},     // a focused push button is pressed
        {IDOK, Qt::Key_Escape, IDCANCEL},
        {A::IDC_PAD, Qt::Key_Escape, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        // Without the key the script runs out and ends with Cancel: a case
        // expecting OK fails then.
        ui.ScriptDialog(A::IDD, {Dlg::Call([&](CDialog& d) {
                            // The focus is moved before the key is sent, so the key lands on that
                            // control rather than on whatever the dialog focused first.
                            static_cast<CDialog&>(d).GotoDlgCtrl(d.GetDlgItem(c.nFocus));
                            Key(ui, d, c.key);
                        })});
        // The script is registered before DoModal, so the dialog picks it up when it opens; each
        // loop pass registers a fresh script for a fresh dialog.
        A dlg;
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.nFocus << " key " << c.key;
    }
    // Checked once after all cases; it stays empty only if every scripted step ran without error.
    EXPECT_TRUE(ui.ScriptErrors().empty());
}

TEST_F(QtKeyboard, TabWalksTheTabStopsInTemplateOrderAndEntersRadioGroupsAtTheCheckedButton)
{
    using A = AlignmentProcessingDialog;
    // The stored size option decides which radio button the dialog checks, and so where Tab enters
    // the radio group again after wrapping around.
    app.WriteProfileInt("Alignments", "SizeOpt", A::kPad);
    std::vector<int> forward, backward;
    ui.ScriptDialog(A::IDD, {Dlg::Call([&](CDialog& d) {
                        d.GotoDlgCtrl(d.GetDlgItem(A::IDC_PAD));
                        // Seven Tabs from the radio group: four check boxes, OK, Cancel, then the
                        // seventh wraps back into the group at its checked button.
                        for (int i = 0; i < 7; ++i)
                        {
                            Key(ui, d, Qt::Key_Tab);
                            // Records 0 when no control has the focus, so a lost focus shows up in
                            // the vector rather than crashing.
                            forward.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
                        }
                        // Three Shift+Tabs from the radio button: backwards past the group's start
                        // wraps to Cancel, then OK, then the last check box.
                        for (int i = 0; i < 3; ++i)
                        {
                            Key(ui, d, Qt::Key_Backtab, Qt::ShiftModifier);
                            backward.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
                        }
                        // Qt's own focus agrees with the model's.
                        EXPECT_EQ(QApplication::focusWidget(), ui.WidgetOf(CWnd::GetFocus()));
                    }),
                    Dlg::Cancel()});
    A dlg;
    // The return value is not checked; the script ends the dialog with Cancel.
    dlg.DoModal();
    // 5004: the radio group (1008 first, 1009 checked), the check boxes
    // 1056, 1057, 1061, 5014, then OK and Cancel.
    EXPECT_EQ(forward, (std::vector<int>{1056, 1057, 1061, 5014, IDOK, IDCANCEL, 1009}));
    EXPECT_EQ(backward, (std::vector<int>{IDCANCEL, IDOK, 5014}));
}

// A host dialog with mnemonics (the libraries' templates have none).
class KeysDialog : public CDialog
{
public:
    KeysDialog() : CDialog(9001u) {}
    int m_nGo = 0;
    // Counts BN_CLICKED from control 103 (Go) and consumes it, so that button does not end the
    // dialog. Every other command goes to the base class, so OK and Cancel still work.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 103 && HIWORD(wParam) == BN_CLICKED)
        {
            ++m_nGo;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST_F(QtKeyboard, AltMnemonicsPressButtonsToggleCheckBoxesAndFocusTheLabelledControl)
{
    // The static holds the template registration to once per process, even when the test body runs
    // again. The comma operator makes the value true whatever the call returns.
    static const bool registered = (AfxRegisterHostResources(R"(
9001 DIALOG 0, 0, 160, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Keys"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Name:",-1,7,9,30,8
    EDITTEXT        101,40,7,80,14,ES_AUTOHSCROLL
    AUTOCHECKBOX    "&Verbose",102,7,28,80,10
    PUSHBUTTON      "&Go",103,7,50,40,14
    DEFPUSHBUTTON   "OK",IDOK,60,50,40,14
    PUSHBUTTON      "Cancel",IDCANCEL,110,50,40,14
END
)",
                                                             "KeysTest"),
                                    true);
    (void)registered;
    // These are filled inside the scripted step and checked only after DoModal returns.
    int nFocusAfterName = 0;
    UINT nChecked = 0;
    QString label;
    ui.ScriptDialog(9001, {Dlg::Call([&](CDialog& d) {
                               // Starting on OK makes the focus move caused by Alt+N visible.
                               d.GotoDlgCtrl(d.GetDlgItem(IDOK));
                               Key(ui, d, Qt::Key_N, Qt::AltModifier);
                               nFocusAfterName = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
                               Key(ui, d, Qt::Key_V, Qt::AltModifier);
                               Key(ui, d, Qt::Key_G, Qt::AltModifier);
                               // Waits out the animated click, so the Go command has been
                               // delivered before the check box state is read and the dialog is
                               // closed.
                               QTest::qWait(300);  // a mnemonic's click is animated
                               nChecked = d.IsDlgButtonChecked(102);
                               // The Qt button's text keeps the ampersand, as in the template's
                               // button text.
                               label = ui.WidgetOf(d.GetDlgItem(103))->property("text").toString();
                           }),
                           Dlg::Cancel()});
    KeysDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(nFocusAfterName, 101) << "Alt+N: the label hands the focus to the edit after it";
    EXPECT_EQ(nChecked, 1u) << "Alt+V toggles the check box";
    EXPECT_EQ(dlg.m_nGo, 1) << "Alt+G presses the button";
    EXPECT_EQ(label, "&Go");
}

// A link-like static, as the utilities draw hyperlinks: its own colour on
// WM_CTLCOLOR, the hand cursor on WM_SETCURSOR, clicks reflected to it.
class LinkStatic : public CStatic
{
public:
    int m_nClicks = 0;
    int m_nMoves = 0;
    // On WM_CTLCOLOR the text colour is set to blue and the message is marked handled with a zero
    // result. A reflected STN_CLICKED is counted. Everything else goes to the base class.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CTLCOLOR)
        {
            reinterpret_cast<CDC*>(wParam)->SetTextColor(RGB(0, 0, 255));
            *pResult = 0;
            return TRUE;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED)
        {
            ++m_nClicks;
            return TRUE;
        }
        return CStatic::OnChildNotify(message, wParam, lParam, pResult);
    }
    // Sets the hand cursor and returns TRUE so the default cursor does not replace it; the test
    // expects Qt::PointingHandCursor on the widget.
    BOOL OnSetCursor(CWnd*, UINT, UINT) override
    {
        ::SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    void OnMouseMove(UINT, CPoint) override { ++m_nMoves; }
};

class LinkDialog : public CDialog
{
public:
    LinkDialog() : CDialog(9002u) {}
    LinkStatic m_link;
    BOOL OnInitDialog() override
    {
        // The static is subclassed before the base OnInitDialog runs, so any messages sent during
        // initialisation already reach LinkStatic.
        m_link.SubclassDlgItem(1001, this);
        return CDialog::OnInitDialog();
    }
};

TEST_F(QtKeyboard, NotifyingStaticsGetTheirColoursCursorMovesAndClicks)
{
    static const bool registered = (AfxRegisterHostResources(R"(
9002 DIALOG 0, 0, 120, 40
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Link"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "example.org",1001,"Static",SS_NOTIFY,7,7,60,8
    LTEXT           "Plain",1002,7,20,60,8
END
)",
                                                             "LinkTest"),
                                    true);
    (void)registered;
    QColor link, plain;
    Qt::CursorShape shape = Qt::ArrowCursor;
    LinkDialog dlg;
    ui.ScriptDialog(9002, {Dlg::Call([&](CDialog& d) {
                               QWidget* w = ui.WidgetOf(d.GetDlgItem(1001));
                               link = w->palette().color(QPalette::WindowText);
                               // The plain static shows that the blue colour belongs only to the
                               // notifying static, not to every static in the dialog.
                               plain = ui.WidgetOf(d.GetDlgItem(1002))->palette().color(QPalette::WindowText);
                               QTest::mouseMove(w, QPoint(3, 3));
                               // Two moves to different points; the test needs only one of them to
                               // reach OnMouseMove. The cursor is read after the moves.
                               QTest::mouseMove(w, QPoint(5, 4));
                               shape = w->cursor().shape();
                               QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
                           }),
                           Dlg::Cancel()});
    dlg.DoModal();
    EXPECT_EQ(link, QColor(0, 0, 255));
    EXPECT_NE(plain, QColor(0, 0, 255));
    EXPECT_EQ(shape, Qt::PointingHandCursor);
    EXPECT_GE(dlg.m_link.m_nMoves, 1);
    EXPECT_EQ(dlg.m_link.m_nClicks, 1);
}

// Clicks (or presses a key in) a widget of the progress window when it has
// been pumped n times. The window is the last top-level window that is not a
// dialog, unless one is named.
class ClickingBackend : public QtBackend
{
public:
    // Remembers the most recently created top-level window that is not a dialog; the progress
    // window is such a window.
    void WindowCreated(CWnd& wnd) override
    {
        QtBackend::WindowCreated(wnd);
        if (!(wnd.GetStyle() & WS_CHILD) && dynamic_cast<CDialog*>(&wnd) == nullptr)
            m_pTop = &wnd;
    }
    // Forgets the window before it is destroyed, so m_pTop never points at a dead window.
    void WindowDestroyed(CWnd& wnd) override
    {
        if (m_pTop == &wnd)
            m_pTop = nullptr;
        QtBackend::WindowDestroyed(wnd);
    }
    // Every offer to pump is taken, so that the actions land at known pumps
    // however fast the work runs.
    BOOL PumpDue() override { return TRUE; }
    // Only non-removing peeks count as pumps, and only while a target window exists. An action
    // fires on the pump whose count equals nAt: with nAt 5, the fifth peek after the window
    // appears queues the click. Every call is forwarded to the base class.
    BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) override
    {
        CWnd* pProgress = m_pProgress != nullptr ? m_pProgress : m_pTop;
        if (!bRemove && pProgress != nullptr)
        {
            ++m_nPumps;
            for (const Action& a : m_actions)
                if (a.nAt == m_nPumps)
                {
                    // nID 0 targets the window's own widget; an unknown child yields no widget and
                    // the action is skipped.
                    QWidget* w = a.nID != 0 ? WidgetOf(pProgress->GetDlgItem(a.nID)) : WidgetOf(pProgress);
                    if (w != nullptr)
                    {
                        // Visibility and the stay-on-top flag are sampled at the moment an action
                        // fires, not when the window is created.
                        m_bSeenVisible |= w->isVisible();
                        m_bSeenOnTop |= w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                        // Queued: it arrives through the event processing of the pump.
                        QTimer::singleShot(0, w, [w, key = a.key]() {
                            if (key != 0)
                                QTest::keyClick(w, static_cast<Qt::Key>(key));
                            else
                                QTest::mouseClick(w, Qt::LeftButton);
                        });
                    }
                }
        }
        return QtBackend::PeekMessage(pMsg, hWnd, nMin, nMax, bRemove);
    }
    struct Action
    {
        int nAt;
        int nID;  // child to click; 0: the window itself
        int key;  // 0: a mouse click
    };
    // An explicitly named window takes precedence over the tracked top-level one.
    CWnd* m_pProgress = nullptr;
    CWnd* m_pTop = nullptr;
    std::vector<Action> m_actions;
    // Counts up without ever resetting; a test that reuses the backend for a second read must
    // reset it itself.
    int m_nPumps = 0;
    bool m_bSeenVisible = false;
    bool m_bSeenOnTop = false;
};

TEST(QtProgress, ClickOnCancelStopsTheColumnStepItIsPumping)
{
    plaintest::EnsureResources();
    CWinApp app("Tesselon");
    app.WriteProfileInt("Alignments", "ShowAlignDlg", 0);
    app.WriteProfileInt("Alignments", "SizeOpt", 1);
    app.WriteProfileInt("Alignments", "RemEmpty", 1);
    ClickingBackend ui;
    ScopedBackend use(ui);
    FormatHandler handler(nullptr, "out.aln");
    ui.m_pProgress = &handler.m_wndProgress;
    // Clicks Cancel at the fifth pump.
    ui.m_actions = {{5, tesselon::ProgressWindow::kIdCancel, 0}};

    std::string a(400, 'A'), b(400, 'C');
    // Columns 0, 3, ..., 399 are gaps in both records: 134 empty columns spread across all 400.
    for (size_t i = 0; i < a.size(); i += 3)
        a[i] = b[i] = '-';  // every third column is empty
    CPtrArray recs;
    CSequence s1, s2;
    s1.m_strSequence = CString(a);
    s1.m_nLength = 400;
    s2.m_strSequence = CString(b);
    s2.m_nLength = 400;
    recs.Add(&s1);
    recs.Add(&s2);
    CStringArray texts;
    // Returns 0 here because Cancel was pressed while columns were still being processed.
    EXPECT_EQ(handler.ProcessAlignment(texts, &recs), 0) << "cancelled";
    EXPECT_TRUE(handler.m_wndProgress.Cancelled());
    EXPECT_GE(ui.m_nPumps, 5);
    // At least five pumps shows the click was sent; fewer than 400 shows the work stopped soon
    // after it.
    EXPECT_LT(ui.m_nPumps, 400) << "the step stopped at the click";
    EXPECT_TRUE(ui.m_bSeenVisible);
    EXPECT_TRUE(ui.m_bSeenOnTop) << "the conversion library's progress window is topmost";
}

TEST(QtProgress, EscapeStopsAReadWhileItsDisabledCancelIgnoresClicks)
{
    plaintest::EnsureResources();
    CWinApp app("Tesselon");
    ClickingBackend ui;
    ScopedBackend use(ui);
    std::string bytes;
    // 200 minimal GenBank records of 4 bases each, enough for several pumps during one read.
    for (int i = 0; i < 200; ++i)
        bytes += "LOCUS       E" + std::to_string(i) + "                 4 bp\nORIGIN\n        1 acgt\n//\n";

    // A click on Cancel, disabled while reading, changes nothing.
    {
        plaintest::Records recs;
        // Cancel is disabled while reading, so the click at pump three changes nothing and all 200
        // records arrive.
        ui.m_actions = {{3, tesselon::ProgressWindow::kIdCancel, 0}};
        const int n = plaintest::ReadWith<GenBankHandler>(bytes, recs);
        EXPECT_GT(n, 0);
        EXPECT_EQ(recs.Size(), 200);
        EXPECT_TRUE(ui.m_bSeenVisible);
    }
    // Escape in the window stops the read.
    {
        plaintest::Records recs;
        // The counter is reset so the action at pump three fires again in this read.
        ui.m_nPumps = 0;
        // Sends Escape to the window itself; the read then returns 0 with only part of the
        // records.
        ui.m_actions = {{3, 0, Qt::Key_Escape}};
        EXPECT_EQ(plaintest::ReadWith<GenBankHandler>(bytes, recs), 0);
        EXPECT_LT(recs.Size(), 200);
    }
}

TEST(QtProgress, UserMovesAreRememberedAndCancelIsReallyDisabled)
{
    CWinApp app("Tesselon");
    QtBackend ui;
    ScopedBackend use(ui);
    {
        // The window lives only inside this block; the profile checks after the block rely on its
        // position having been stored under Settings X and Y by then.
        tesselon::ProgressWindow wnd(nullptr, "Reading", 0);
        QWidget* w = ui.WidgetOf(&wnd);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        wnd.EnableCancel(0);
        EXPECT_FALSE(ui.WidgetOf(wnd.GetDlgItem(tesselon::ProgressWindow::kIdCancel))->isEnabled());
        wnd.EnableCancel(1);
        EXPECT_TRUE(ui.WidgetOf(wnd.GetDlgItem(tesselon::ProgressWindow::kIdCancel))->isEnabled());
        // With range 0 to 200, position 50 puts the Qt bar's value at 50.
        wnd.SetRange(0, 200, 1);
        wnd.SetPos(50);
        EXPECT_EQ(static_cast<QProgressBar*>(ui.WidgetOf(wnd.GetDlgItem(tesselon::ProgressWindow::kIdProgress)))->value(), 50);
        // Moves the Qt widget directly, as a user would; processing events lets the move reach the
        // model before GetWindowRect reads it.
        w->move(40, 30);
        QCoreApplication::processEvents();
        CRect r;
        wnd.GetWindowRect(&r);
        EXPECT_EQ(r.TopLeft(), CPoint(40, 30));
        // Escape in the window reaches the pump.
        QTest::keyClick(w, Qt::Key_Escape);
        // The pump processes the Escape queued by keyClick and marks the window cancelled.
        wnd.PeekAndPump(TRUE);
        EXPECT_TRUE(wnd.Cancelled());
    }
    // GetProfileInt returns an unsigned value, so the expected values are written unsigned.
    EXPECT_EQ(app.GetProfileInt("Settings", "X", -1), 40u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Y", -1), 30u);
}

}  // namespace
