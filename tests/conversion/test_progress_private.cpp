// The conversion library's own copy of the progress window: same behaviour as
// hvu's, except a topmost window, EnableCancel, and Clear enabling Cancel.
#include "conversion/ProgressWindow.h"
#include "utilities/HVProgressWnd.h"

#include <gtest/gtest.h>


namespace
{

template <typename T>
concept HasEnableCancel = requires(T t) { t.EnableCancel(1); };
static_assert(HasEnableCancel<tesselon::ProgressWindow>, "the conversion copy has EnableCancel");
static_assert(!HasEnableCancel<HVProgressWnd>, "hvu's window has no EnableCancel");

class PrivateProgressTest : public ::testing::Test
{
protected:
    PrivateProgressTest() : use(ui) {}

    static CWnd* Cancel(const tesselon::ProgressWindow& wnd)
    {
        return wnd.GetDlgItem(tesselon::ProgressWindow::kIdCancel);
    }

    CWinApp app{"PrivateProgressTest"};
    HeadlessBackend ui;
    ScopedBackend use;
};

// A host class derived from the window may call and override the protected
// background handler.
class HostProgress : public tesselon::ProgressWindow
{
public:
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++m_nCalls;
        return tesselon::ProgressWindow::OnEraseBkgnd(pDC);
    }
    int m_nCalls = 0;
};

TEST_F(PrivateProgressTest, EraseBackgroundFillsTheClipBoxWithButtonFace)
{
    HostProgress wnd;
    CDC dc;
    dc.SetClipBox(CRect(2, 3, 40, 50));
    EXPECT_TRUE(wnd.OnEraseBkgnd(&dc));
    EXPECT_EQ(wnd.m_nCalls, 1);
    EXPECT_EQ(dc.GetFillCount(), 1);
    EXPECT_EQ(dc.GetLastFillRect(), CRect(2, 3, 40, 50));
    EXPECT_EQ(dc.GetLastFillColor(), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(PrivateProgressTest, WindowIsTopmost)
{
    tesselon::ProgressWindow wnd(nullptr, "Reading", 0);
    EXPECT_EQ(wnd.GetExStyle(), DWORD{WS_EX_DLGMODALFRAME | WS_EX_TOPMOST});
}

TEST_F(PrivateProgressTest, EnableCancelAndClear)
{
    tesselon::ProgressWindow wnd;
    wnd.EnableCancel(0);  // no window yet: nothing to do, no crash
    ASSERT_TRUE(wnd.Create(nullptr, "Reading", 0));

    wnd.EnableCancel(0);
    EXPECT_FALSE(Cancel(wnd)->IsWindowEnabled());
    // A disabled Cancel button cannot be clicked.
    ui.PostClick(dynamic_cast<CButton*>(Cancel(wnd)));
    wnd.PeekAndPump(1);
    EXPECT_EQ(wnd.Cancelled(), 0);

    wnd.EnableCancel(7);
    EXPECT_TRUE(Cancel(wnd)->IsWindowEnabled());

    wnd.EnableCancel(0);
    wnd.SetRange(0, 10, 1);
    wnd.SetPos(5);
    wnd.Clear();
    EXPECT_TRUE(Cancel(wnd)->IsWindowEnabled());
    EXPECT_EQ(wnd.GetLastPos(), 0);
}

TEST_F(PrivateProgressTest, EscapeCancelsAndPositionIsShared)
{
    app.WriteProfileInt("Settings", "X", 50);
    app.WriteProfileInt("Settings", "Y", 60);
    tesselon::ProgressWindow wnd(nullptr, "Reading", 0);
    CRect rc;
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft().x, 50);
    EXPECT_EQ(rc.TopLeft().y, 60);

    wnd.SetFocus();
    ui.RequestEscape();
    wnd.PeekAndPump(1);
    EXPECT_EQ(wnd.Cancelled(), 1);
}

}  // namespace
