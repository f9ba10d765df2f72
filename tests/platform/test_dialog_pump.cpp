// The input queue: posted clicks and keys, the Escape request that a signal
// handler may make, modeless dialogs, and windows that end with messages queued.
#include <csignal>

#include "PlatformTestSupport.h"

namespace {

// A popup with a Cancel button that counts its clicks, like a progress window.
class Popup : public CWnd {
public:
    Popup()
    {
        // The click test expects the Cancel button's screen rect to be its rect offset by exactly
        // the window's 100,100.
        CreateEx(WS_EX_DLGMODALFRAME, AfxRegisterWndClass(0), "Progress", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100,
                 100, 390, 130, nullptr, nullptr);
        m_cancel.Create(" Cancel ", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(300, 80, 380, 104), this, 10);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Counts only BN_CLICKED from button 10 and consumes it.
        if (LOWORD(wParam) == 10 && HIWORD(wParam) == BN_CLICKED) {
            ++m_nCancels;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    CButton m_cancel;
    int m_nCancels = 0;
};

class PumpTest : public UiTest {
protected:
    void PumpAll()
    {
        MSG msg;
        // Pumps until the queue is empty. The cap of 100 stops a handler that keeps posting, and a
        // WM_QUIT makes AfxPumpMessage return FALSE, which fails the assert.
        for (int guard = 0; ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && guard < 100; ++guard)
            ASSERT_TRUE(AfxPumpMessage());
    }
};

TEST_F(PumpTest, PostedClickCarriesItsScreenPointAndReachesTheParent)
{
    Popup popup;
    // Queues a WM_LBUTTONUP whose point lies inside the button's screen rect. Pumping it turns
    // into BN_CLICKED at the parent.
    m_ui.PostClick(&popup.m_cancel);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
    CRect r;
    popup.m_cancel.GetWindowRect(&r);
    EXPECT_TRUE(r.PtInRect(msg.pt));
    EXPECT_EQ(r, CRect(400, 180, 480, 204));
    PumpAll();
    EXPECT_EQ(popup.m_nCancels, 1);
    popup.m_cancel.EnableWindow(FALSE);
    m_ui.PostClick(&popup.m_cancel);
    PumpAll();
    EXPECT_EQ(popup.m_nCancels, 1) << "a disabled button is not clicked";
}

volatile std::sig_atomic_t g_signals = 0;
HeadlessBackend* g_signalTarget = nullptr;
// The handler only counts and calls RequestEscape. A single request queues one WM_KEYDOWN and one
// WM_CHAR for the focus window.
extern "C" void OnInterrupt(int)
{
    g_signals = g_signals + 1;
    g_signalTarget->RequestEscape();
}

TEST_F(PumpTest, EscapeRequestedFromASignalHandlerArrivesAsTheEscapeKey)
{
    Popup popup;
    popup.SetFocus();
    g_signalTarget = &m_ui;
    auto previous = std::signal(SIGINT, OnInterrupt);
    std::raise(SIGINT);
    // The previous handler is put back as soon as raise has returned, so later tests keep it.
    std::signal(SIGINT, previous);
    ASSERT_EQ(g_signals, 1);

    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM(VK_ESCAPE));
    EXPECT_EQ(msg.hwnd, popup.m_hWnd) << "keys go to the focus window";
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_CHAR));
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "one request, one key";
}

TEST_F(PumpTest, EscapeAndCloseReachAModelessDialogAsCancel)
{
    AfxRegisterResources("200 DIALOG 0,0,100,50 STYLE WS_POPUP | WS_VISIBLE BEGIN EDITTEXT 1,2,2,20,10 END", "t");
    struct Modeless : CDialog {
        int m_nCancels = 0;
        void OnCancel() override
        {
            ++m_nCancels;
            CDialog::OnCancel();
        }
    } dlg;
    ASSERT_TRUE(dlg.Create(200));
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.GetDlgItem(1)->SetFocus();
    // With focus on the edit, Escape reaches OnCancel. A WM_CLOSE sent afterwards calls it again,
    // and the window still exists because EndDialog only hides a modeless dialog.
    m_ui.RequestEscape();
    PumpAll();
    EXPECT_EQ(dlg.m_nCancels, 1);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "EndDialog hides a modeless dialog";
    dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(dlg.m_nCancels, 2);
    EXPECT_NE(dlg.m_hWnd, nullptr);
}

TEST_F(PumpTest, MessagesOfADestroyedWindowAreDropped)
{
    auto popup = std::make_unique<Popup>();
    m_ui.PostClick(&popup->m_cancel);
    popup->PostMessage(WM_CLOSE);
    // Once the popup object is gone, both its queued click and its WM_CLOSE are dropped, and
    // nothing keeps focus.
    popup.reset();
    MSG msg;
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
}

TEST_F(PumpTest, QuitMessageStopsThePump)
{
    PostQuitMessage(3);
    // The quit is consumed by the first pump, so the next call on the empty queue returns TRUE.
    EXPECT_FALSE(AfxPumpMessage());
    EXPECT_TRUE(AfxPumpMessage()) << "an empty queue is not a quit";
}

}  // namespace
