// The utilities library's progress window on the headless back end.
#include "utilities/HVProgressWnd.h"
#include "utilities/HvuInit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Fixture for the progress window tests. The members are built in declaration order, so the
// application object and the headless back end exist before ScopedBackend binds ui, and all three
// stay in place for the whole test.
class ProgressTest : public ::testing::Test
{
protected:
    // The 1600 by 1200 screen is what StoredPositionOffTheScreenCentresTheWindow divides by two
    // when it checks centring.
    ProgressTest() : use(ui) { ui.SetScreenSize(1600, 1200); }

    // Copies the CString into a std::string so EXPECT_EQ compares the characters, not two
    // pointers.
    static std::string Caption(const CWnd& wnd)
    {
        CString s;
        wnd.GetWindowText(s);
        return static_cast<const char*>(s);
    }
    static std::string Text(const CWnd& wnd)
    {
        CString s;
        // GetDlgItem is dereferenced without a check, so this helper is only used on windows that
        // have been created.
        wnd.GetDlgItem(HVPROGRESS_IDC_TEXT)->GetWindowText(s);
        return static_cast<const char*>(s);
    }
    static CProgressCtrl* Bar(const CWnd& wnd)
    {
        // dynamic_cast gives null when the child with this id is missing or is another kind of
        // control; the create test relies on this for its ASSERT_NE checks.
        return dynamic_cast<CProgressCtrl*>(wnd.GetDlgItem(HVPROGRESS_IDC_PROGRESS));
    }
    static CButton* CancelButton(const CWnd& wnd)
    {
        return dynamic_cast<CButton*>(wnd.GetDlgItem(HVPROGRESS_IDC_CANCEL));
    }

    // The application object holds the profile where the window stores its position under
    // "Settings", "X" and "Y", which the position tests read back.
    CWinApp app{"ProgressTest"};
    HeadlessBackend ui;
    ScopedBackend use;
};

// A host class derived from the exported window may call and override the
// protected background handler.
class HostProgress : public HVProgressWnd
{
public:
    // Forwards to the protected handler so the test can call it from outside the class.
    BOOL OnEraseBkgnd(CDC* pDC) { return HVProgressWnd::OnEraseBkgnd(pDC); }
};

// With a DC, the handler makes exactly one fill over the whole clip box in the button-face colour
// and returns TRUE. With a null DC it returns FALSE.
TEST_F(ProgressTest, EraseBackgroundFillsTheClipBoxWithButtonFace)
{
    HostProgress wnd;
    CDC dc;
    dc.SetClipBox(CRect(0, 0, 390, 120));
    EXPECT_TRUE(wnd.OnEraseBkgnd(&dc));
    EXPECT_EQ(dc.GetFillCount(), 1);
    EXPECT_EQ(dc.GetLastFillRect(), CRect(0, 0, 390, 120));
    EXPECT_EQ(dc.GetLastFillColor(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(wnd.OnEraseBkgnd(nullptr));
}

TEST_F(ProgressTest, CreateBuildsTheWindowAndItsThreeControls)
{
    HVProgressWnd wnd;
    // The third argument 0 leaves the bar without PBS_SMOOTH. The second create below passes 1 and
    // checks that the style is set.
    ASSERT_EQ(wnd.Create(nullptr, "Reading", 0), 1);
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_EQ(Caption(wnd), "Reading");
    EXPECT_EQ(wnd.GetExStyle(), DWORD{WS_EX_DLGMODALFRAME});  // not topmost: that is the conversion copy
    EXPECT_EQ(wnd.GetStyle() & (WS_POPUP | WS_CAPTION), DWORD{WS_POPUP | WS_CAPTION});
    ASSERT_NE(Bar(wnd), nullptr);
    ASSERT_NE(CancelButton(wnd), nullptr);
    CString label;
    CancelButton(wnd)->GetWindowText(label);
    EXPECT_STREQ(label, " Cancel ");
    // The text control starts empty; SetText is what fills it.
    EXPECT_EQ(Text(wnd), "");
    EXPECT_EQ(wnd.GetTitle(), CString("Progress"));  // Create does not change the title member
    EXPECT_EQ(wnd.Cancelled(), 0);
}

// A second Create on a live window replaces it. Only three children remain, so the first window's
// controls are gone, and the new window opens where the first one had been moved.
TEST_F(ProgressTest, SecondCreateReplacesTheWindow)
{
    HVProgressWnd wnd(nullptr, "First", 0);
    wnd.SetWindowPos(nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(wnd.Create(nullptr, "Second", 1), 1);
    EXPECT_EQ(Caption(wnd), "Second");
    EXPECT_EQ(wnd.GetChildren().size(), 3u);
    EXPECT_TRUE(Bar(wnd)->GetStyle() & PBS_SMOOTH);
    CRect rc;
    wnd.GetWindowRect(&rc);  // the first window's position was saved and is used again
    EXPECT_EQ(rc.left, 70);
    EXPECT_EQ(rc.top, 80);
}

// Margins of 10 pixels surround the controls. 10 + 390 + 10 gives the 410-pixel client width. The
// three vertical margins (above the text, between text and button, below the button) give the
// extra 30 in the client height.
TEST_F(ProgressTest, LayoutFollowsTheTextHeightAndTheButton)
{
    HVProgressWnd wnd(nullptr, "Layout", 0);
    CRect rcText, rcBar, rcButton, rcClient;
    wnd.GetDlgItem(HVPROGRESS_IDC_TEXT)->GetWindowRect(&rcText);
    Bar(wnd)->GetWindowRect(&rcBar);
    CancelButton(wnd)->GetWindowRect(&rcButton);
    wnd.ScreenToClient(&rcText);
    wnd.ScreenToClient(&rcBar);
    wnd.ScreenToClient(&rcButton);
    wnd.GetClientRect(&rcClient);

    EXPECT_EQ(rcText.left, 10);
    EXPECT_EQ(rcText.top, 10);
    EXPECT_EQ(rcText.Width(), 390);
    EXPECT_EQ(rcText.Height(), 4 * CDC::kLineHeight);  // four lines of "M"
    EXPECT_EQ(rcButton.right, rcText.right);
    EXPECT_EQ(rcButton.top, rcText.bottom + 10);
    EXPECT_EQ(rcBar.left, rcText.left);
    EXPECT_EQ(rcBar.right, rcButton.left - 10);
    // The bar is inset by one edge height above and below, so it sits inside the button's vertical
    // span.
    EXPECT_EQ(rcBar.top, rcButton.top + GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(rcBar.bottom, rcButton.bottom - GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(rcClient.Width(), 410);
    EXPECT_EQ(rcClient.Height(), rcText.Height() + rcButton.Height() + 30);

    // SetWindowSize takes a line count and a text width. One line at width 200 gives a text one
    // line high and a client width of 200 + 2 * 10 = 220.
    wnd.SetWindowSize(1, 200);
    wnd.GetDlgItem(HVPROGRESS_IDC_TEXT)->GetWindowRect(&rcText);
    wnd.GetClientRect(&rcClient);
    EXPECT_EQ(rcText.Height(), CDC::kLineHeight);
    EXPECT_EQ(rcClient.Width(), 220);
}

// The percentage is position * 100 / (upper - lower), truncated: 51 * 100 / 200 = 25.5 gives 25
// and no caption change, and 60 * 100 / (110 - 10) = 60. The caption uses the title member
// "Progress", not the "Reading" passed to Create. It changes only when the percentage differs from
// the last one shown, which starts at 0.
TEST_F(ProgressTest, CaptionShowsThePercentageWhenItChanges)
{
    struct Case
    {
        int lower, upper, pos;
        const char* caption;
        int bar;
    };
    // One window per table, steps applied in order.
    const Case steps[] = {
        {0, 200, 0, "Reading", 0},              // percentage still 0: caption untouched
        {0, 200, 50, "Progress [25%]", 50},
        {0, 200, 51, "Progress [25%]", 51},     // same percentage: no change
        {0, 200, 52, "Progress [26%]", 52},
        {10, 110, 60, "Progress [60%]", 60},    // the lower bound is not subtracted
        {0, 100, 0, "Progress [0%]", 0},        // back to 0 is a change too
    };
    HVProgressWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Reading", 0));
    for (const Case& c : steps)
    {
        SCOPED_TRACE(c.pos);
        // SetRange is repeated at each step, yet the last shown percentage survives it, as the
        // unchanged caption at position 51 shows.
        wnd.SetRange(c.lower, c.upper, 1);
        wnd.SetPos(c.pos);
        EXPECT_EQ(Caption(wnd), c.caption);
        EXPECT_EQ(Bar(wnd)->GetPos(), c.bar);
        EXPECT_EQ(wnd.GetLastPos(), c.pos);
    }
}

// With upper equal to lower the width is zero, and no percentage is shown whatever the position.
TEST_F(ProgressTest, EmptyRangeNeverShowsAPercentage)
{
    HVProgressWnd wnd(nullptr, "Idle", 0);
    wnd.SetRange(0, 0, 1);
    for (int pos : {0, 1, 50, 1000})
        wnd.SetPos(pos);
    EXPECT_EQ(Caption(wnd), "Idle");
}

TEST_F(ProgressTest, TitleMemberAndPercentageOfLargePositions)
{
    HVProgressWnd wnd(nullptr, "Reading file x", 0);
    EXPECT_EQ(wnd.GetTitle(), CString("Reading file x"));
    // SetWindowTitle only stores the title member; the caption takes it up when the percentage
    // next changes.
    wnd.SetWindowTitle("Copying");
    EXPECT_EQ(Caption(wnd), "Reading file x");  // follows at the next change
    // 1000000000 * 100 / 2000000000 = 50, which only comes out when the product is computed wider
    // than 32 bits.
    wnd.SetRange(0, 2000000000, 1);
    wnd.SetPos(1000000000);  // position * 100 does not fit 32 bits
    EXPECT_EQ(Caption(wnd), "Copying [50%]");
}

// Without a window the range is not stored, so upper and step stay at 100 and 1. Position calls
// return 0 and leave the last position at 0, and SetText does nothing. Only SetStep keeps its
// value.
TEST_F(ProgressTest, PositionCallsWithoutWindowChangeNothing)
{
    HVProgressWnd wnd;
    wnd.SetRange(0, 10, 5);
    EXPECT_EQ(wnd.GetUpper(), 100);
    EXPECT_EQ(wnd.GetStep(), 1);
    EXPECT_EQ(wnd.SetPos(7), 0);
    EXPECT_EQ(wnd.StepIt(), 0);
    EXPECT_EQ(wnd.OffsetPos(3), 0);
    EXPECT_EQ(wnd.GetLastPos(), 0);
    wnd.SetText("ignored %d", 1);
    EXPECT_EQ(wnd.SetStep(4), 1);  // stored, previous returned
    EXPECT_EQ(wnd.SetStep(6), 4);
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
}

// StepIt and OffsetPos return the position before the move: 0, then 5, then 10 before adding 20.
// The caption then reads 30 * 100 / 50 = 60%, and SetStep returns the 5 given to SetRange.
TEST_F(ProgressTest, StepsOffsetsAndShowingAgain)
{
    HVProgressWnd wnd(nullptr, "Steps", 0);
    wnd.SetRange(0, 50, 5);
    EXPECT_EQ(wnd.StepIt(), 0);
    EXPECT_EQ(wnd.StepIt(), 5);
    EXPECT_EQ(wnd.OffsetPos(20), 10);
    EXPECT_EQ(Bar(wnd)->GetPos(), 30);
    EXPECT_EQ(Caption(wnd), "Steps [60%]");  // the constructor's title is the title member
    // Hide clears WS_VISIBLE. The next position change shows the window again, as the StepIt below
    // proves.
    wnd.Hide();
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_FALSE(wnd.GetStyle() & WS_VISIBLE);
    wnd.StepIt();
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_EQ(wnd.SetStep(2), 5);
}

// SetText formats printf-style, and a result of 2000 characters is cut to its first 511.
TEST_F(ProgressTest, SetTextFormatsAndCutsAt511Characters)
{
    HVProgressWnd wnd(nullptr, "Text", 0);
    wnd.SetText("Reading file %s\n%d of %d", "a.gb", 3, 7);
    EXPECT_EQ(Text(wnd), "Reading file a.gb\n3 of 7");
    const std::string longText(2000, 'x');
    wnd.SetText("%s", longText.c_str());
    EXPECT_EQ(Text(wnd), std::string(511, 'x'));
}

// PeekAndPump handles queued input. A click on Cancel, or an escape request when the argument is
// 1, sets the cancelled flag and hides the window.
TEST_F(ProgressTest, CancelButtonClickAndEscapeCancel)
{
    HVProgressWnd wnd(nullptr, "Cancel", 0);
    wnd.SetRange(0, 10, 1);
    wnd.SetPos(4);

    wnd.PeekAndPump(1);  // nothing waiting
    EXPECT_EQ(wnd.Cancelled(), 0);

    ui.PostClick(CancelButton(wnd));
    wnd.PeekAndPump(1);
    EXPECT_EQ(wnd.Cancelled(), 1);
    EXPECT_FALSE(wnd.IsWindowVisible());

    wnd.Clear();  // clears the flag, the text and the position, and shows the window
    EXPECT_EQ(wnd.Cancelled(), 0);
    EXPECT_EQ(wnd.GetLastPos(), 0);
    EXPECT_EQ(Bar(wnd)->GetPos(), 0);
    EXPECT_TRUE(wnd.IsWindowVisible());

    // The focus decides which window the posted key goes to.
    wnd.SetFocus();
    ui.PostKey(VK_ESCAPE);
    wnd.PeekAndPump(0);  // Escape passed on, not a cancel
    EXPECT_EQ(wnd.Cancelled(), 0);

    ui.RequestEscape();  // what Ctrl-C does in the command
    wnd.PeekAndPump(1);
    EXPECT_EQ(wnd.Cancelled(), 1);
    EXPECT_FALSE(wnd.IsWindowVisible());

    // Once cancelled, pumping returns at once and leaves input queued.
    ui.PostKey(VK_ESCAPE);
    wnd.PeekAndPump(1);
    MSG msg;
    // PM_NOREMOVE only looks, so this check does not itself take the Escape key off the queue.
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

// The destructor writes the window's position to the profile. The next window created reads it and
// opens there.
TEST_F(ProgressTest, PositionIsStoredAndRestored)
{
    {
        HVProgressWnd wnd(nullptr, "First", 0);
        wnd.SetWindowPos(nullptr, 120, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }  // destroyed: position written
    EXPECT_EQ(app.GetProfileInt("Settings", "X", -1), 120u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Y", -1), 240u);

    HVProgressWnd again(nullptr, "Second", 0);
    CRect rc;
    again.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 240);
}

TEST_F(ProgressTest, StoredPositionOffTheScreenCentresTheWindow)
{
    // Each stored pair lies outside the 1600 by 1200 screen: x of 2000 is past the right edge, -1
    // is left of and above it, and y of 1200 is at the bottom edge. Every one centres the window
    // at (screen size - window size) / 2.
    for (const auto& [x, y] : {std::pair{2000, 100}, std::pair{-1, -1}, std::pair{100, 1200}})
    {
        app.WriteProfileInt("Settings", "X", x);
        app.WriteProfileInt("Settings", "Y", y);
        HVProgressWnd wnd(nullptr, "Centred", 0);
        CRect rc;
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(rc.left, (1600 - rc.Width()) / 2) << x << "," << y;
        EXPECT_EQ(rc.top, (1200 - rc.Height()) / 2) << x << "," << y;
    }
}

// GoModal creates the window owned by the application's main window and disables that window.
// Leaving the block destroys the progress window, which enables the main window again.
TEST_F(ProgressTest, ModalWindowDisablesTheMainWindowUntilDestroyed)
{
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, "Main", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    app.m_pMainWnd = &mainWnd;
    {
        HVProgressWnd wnd;
        ASSERT_EQ(wnd.GoModal("Working", 1), 1);
        EXPECT_EQ(wnd.IsModal(), 1);
        EXPECT_FALSE(mainWnd.IsWindowEnabled());
        EXPECT_EQ(wnd.GetOwner(), &mainWnd);
        EXPECT_TRUE(Bar(wnd)->GetStyle() & PBS_SMOOTH);

        wnd.PeekAndPump(1);
        EXPECT_EQ(CWnd::GetFocus(), &wnd);  // modal: the window takes the focus

        ui.PostClick(CancelButton(wnd));
        wnd.PeekAndPump(1);
        EXPECT_EQ(wnd.Cancelled(), 1);
        EXPECT_FALSE(wnd.IsWindowVisible());
    }
    EXPECT_TRUE(mainWnd.IsWindowEnabled());
    // Cleared before mainWnd goes out of scope, so the application object never points at a
    // destroyed window.
    app.m_pMainWnd = nullptr;
}

// DestroyWindow alone, without the destructor, ends modal mode, re-enables the main window and
// writes the position.
TEST_F(ProgressTest, DestroyWindowEndsModalModeAndSavesThePosition)
{
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, "Main", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    app.m_pMainWnd = &mainWnd;
    HVProgressWnd wnd;
    ASSERT_EQ(wnd.GoModal(), 1);
    wnd.SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.IsModal(), 0);
    EXPECT_TRUE(mainWnd.IsWindowEnabled());
    EXPECT_EQ(app.GetProfileInt("Settings", "X", -1), 33u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Y", -1), 44u);
    app.m_pMainWnd = nullptr;
}

// Swapping in a fresh State isolates the two calls from modules registered elsewhere, and swapping
// back restores them. Each call adds one "hvu" entry, so two calls give two.
TEST(HvuStartup, EachInitRegistersTheLibraryOnce)
{
    CResourceChain::State saved;
    CResourceChain::Get().Swap(saved);
    InitHvuDll();
    InitHvuDll();
    const std::vector<CString> names = CResourceChain::Get().ModuleNames();
    CResourceChain::Get().Swap(saved);
    EXPECT_EQ(names, (std::vector<CString>{"hvu", "hvu"}));
}

}  // namespace
