/*
 * Implements the progress window as static functions over a Window's own members. Create builds a
 * captioned popup holding a text line, a bar and a Cancel button, and SetWindowSize lays them out.
 * SetPos and its relative forms move the bar and show the percentage in the caption. PeekAndPump
 * lets a long task dispatch pending messages and notice Cancel through m_bCancelled, which callers
 * poll. GoModal disables the application's main window and DestroyWindow enables it again, so the
 * two pair up; DestroyWindow also stores the window position in the application profile, and
 * Create reads it back.
 */
#pragma once
// The progress window's behaviour, written once for the two classes that carry
// it: hvu's exported HVProgressWnd and the conversion library's private
// tesselon::ProgressWindow. Header-only and internal (never installed): each
// library compiles its own hidden instance, so the two never bind to each
// other. The behaviour and its kept quirks are described in HVProgressWnd.h.
//
// Window declares the members HVProgressWnd declares and befriends the core;
// its member functions forward here. Style tells the two windows apart:
//   kExStyle             extended style of the popup (topmost or not);
//   kClearEnablesCancel  Clear enables the Cancel button again.

#include "platform/afx.h"

#include <cstdarg>
#include <cstdio>

namespace progress_core
{

// Control ids of the window's children.
constexpr int kIdCancel = 10;
constexpr int kIdText = 11;
constexpr int kIdProgress = 12;

// Initial popup size, and the width of the text area that SetWindowSize lays out once the children
// exist.
constexpr int kDefaultWidth = 390;
constexpr int kDefaultHeight = 130;
constexpr int kMargin = 10;
constexpr size_t kTextBufferSize = 512;

// Profile section and keys for the saved top-left corner. Every instance of Core uses these same
// three, so both window classes share one stored position.
inline const char* const kSection = "Settings";
inline const char* const kEntryX = "X";
inline const char* const kEntryY = "Y";

// Null when there is no application object or it has no main window. It serves as the default
// owner and as the window that GoModal disables.
inline CWnd* ThreadMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

template <class Window, class Style>
struct Core
{
    // Defaults before any window exists: range 0..100 with step 1, four text lines, position saved
    // and restored, not modal and not cancelled.
    static void Construct(Window& w)
    {
        w.m_bCancelled = 0;
        w.m_bModal = 0;
        w.m_bPersistantPosition = 1;
        w.m_nPrevPos = 0;
        w.m_nPrevPercent = 0;
        w.m_nStep = 1;
        w.m_nMaxValue = 100;
        w.m_nMinValue = 0;
        w.m_nNumTextLines = 4;
        w.m_strTitle = "Progress";
        w.m_strCancelLabel = " Cancel ";
    }

    // Destroys the window before deleting the font, so no child still uses the font when it is
    // freed.
    static void Destruct(Window& w)
    {
        w.DestroyWindow();
        w.m_font.DeleteObject();
    }

    // Returns 0 when the popup or any child cannot be created. The owner is pParent, else the main
    // window, else none.
    static int Create(Window& w, CWnd* pParent, const char* lpszTitle, int bSmooth)
    {
        // A second Create replaces the window (its position is saved first).
        if (w.GetSafeHwnd() != nullptr)
            w.DestroyWindow();

        CBrush brush;
        brush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        LPCTSTR lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                                LoadCursor(nullptr, IDC_APPSTARTING), nullptr, nullptr);

        // The children use the system message font, which is rebuilt on each Create.
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof ncm;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        w.m_font.DeleteObject();
        w.m_font.CreateFontIndirect(&ncm.lfMessageFont);

        CWnd* pOwner = pParent != nullptr ? pParent : ThreadMainWnd();
        if (!w.CreateEx(Style::kExStyle, lpszClass, lpszTitle != nullptr ? lpszTitle : "", WS_POPUP | WS_CAPTION, 0,
                        0, kDefaultWidth, kDefaultHeight, pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr,
                        nullptr))
            return 0;

        // The children start at a placeholder 10x10 rectangle; SetWindowSize gives them their real
        // places below.
        const CRect rcChild(0, 0, 10, 10);
        if (!w.m_Text.Create("", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, rcChild, &w, kIdText))
            return 0;
        if (!w.m_wndProgress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? DWORD{PBS_SMOOTH} : DWORD{0}), rcChild, &w,
                                    kIdProgress))
            return 0;
        if (!w.m_CancelButton.Create(w.m_strCancelLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rcChild,
                                     &w, kIdCancel))
            return 0;

        w.m_CancelButton.SetFont(&w.m_font, TRUE);
        w.m_Text.SetFont(&w.m_font, TRUE);

        // Uses the stored line count, so a SetWindowSize call made before Create takes effect
        // here.
        w.SetWindowSize(w.m_nNumTextLines, kDefaultWidth);

        // Restores the saved corner, or centers the window when saving is off.
        if (w.m_bPersistantPosition)
            GetPreviousSettings(w);
        else
            w.CenterWindow();

        w.Show();
        return 1;
    }

    // Creates the window on first use, owned by the main window, then disables the main window
    // until DestroyWindow enables it again. Returns 0 only when creation fails.
    static int GoModal(Window& w, const char* lpszTitle, int bSmooth)
    {
        CWnd* pMainWnd = ThreadMainWnd();
        if (w.GetSafeHwnd() == nullptr && !w.Create(pMainWnd, lpszTitle, bSmooth))
            return 0;
        if (pMainWnd != nullptr)
            pMainWnd->EnableWindow(FALSE);
        w.EnableWindow(TRUE);
        w.m_bModal = 1;
        return 1;
    }

    // Places the text on top, the Cancel button under its right end, and the bar to the left of
    // the button. With width 390 the client area is 410 wide and text height plus button height
    // plus 30 high. Before the window exists, only the line count is stored.
    static void SetWindowSize(Window& w, int nNumTextLines, int nWindowWidth)
    {
        w.m_nNumTextLines = nNumTextLines;
        if (w.GetSafeHwnd() == nullptr)
            return;

        CClientDC dc(&w);
        dc.SelectObject(&w.m_font);

        // Text area: as high as nNumTextLines lines of "M".
        CString strMeasure = "M";
        for (int i = 1; i < nNumTextLines; ++i)
            strMeasure += "\nM";
        CRect rcMeasure(0, 0, nWindowWidth, 0);
        const int nTextHeight = dc.DrawText(strMeasure, &rcMeasure, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
        const CRect rcText(kMargin, kMargin, kMargin + nWindowWidth, kMargin + nTextHeight);

        const CSize sizeLabel = dc.GetTextExtent(w.m_strCancelLabel + "  ");
        const int cxEdge = GetSystemMetrics(SM_CXEDGE);
        const int cyEdge = GetSystemMetrics(SM_CYEDGE);
        // The button fits the label plus two spaces, widened by four edge widths and heightened by
        // three edge heights.
        const int nButtonWidth = sizeLabel.cx + 4 * cxEdge;
        const int nButtonHeight = sizeLabel.cy + 3 * cyEdge;

        CRect rcButton;
        rcButton.right = rcText.right;
        rcButton.left = rcButton.right - nButtonWidth;
        rcButton.top = rcText.bottom + kMargin;
        rcButton.bottom = rcButton.top + nButtonHeight;

        CRect rcBar;
        rcBar.left = rcText.left;
        rcBar.right = rcButton.left - kMargin;
        // The bar is inset by one edge height at top and bottom, so it sits centred on the button
        // and slightly shorter.
        rcBar.top = rcButton.top + cyEdge;
        rcBar.bottom = rcButton.bottom - cyEdge;

        // Keep the top-left corner; size the client area to hold the children.
        CRect rcWindow(0, 0, nWindowWidth + 2 * kMargin, nTextHeight + nButtonHeight + 3 * kMargin);
        // Grows the client rectangle by frame and caption, so SetWindowPos gets a window size that
        // leaves exactly this client area.
        w.CalcWindowRect(&rcWindow);
        w.SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

        w.m_wndProgress.MoveWindow(&rcBar, TRUE);
        w.m_CancelButton.MoveWindow(&rcButton, TRUE);
        w.m_Text.MoveWindow(&rcText, TRUE);
    }

    // Resets text, bar, position and cancel flag so the window can serve another task. Cancel is
    // enabled again only for the Style that asks for it, and if constexpr drops the call for the
    // other.
    static void Clear(Window& w)
    {
        w.SetText("%s", "");
        w.SetPos(0);
        w.m_bCancelled = 0;
        w.m_nPrevPos = 0;
        if constexpr (Style::kClearEnablesCancel)
            EnableCancel(w, 1);
        if (w.GetSafeHwnd() != nullptr)
            w.UpdateWindow();
    }

    // SW_SHOWNA shows the popup without activating it, and the full redraw paints the children at
    // once.
    static void Show(Window& w)
    {
        if (w.GetSafeHwnd() == nullptr || w.IsWindowVisible())
            return;
        w.ModifyStyle(0, WS_VISIBLE);
        w.ShowWindow(SW_SHOWNA);
        w.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    static void Hide(Window& w)
    {
        if (w.GetSafeHwnd() == nullptr || !w.IsWindowVisible())
            return;
        w.ShowWindow(SW_HIDE);
        w.ModifyStyle(WS_VISIBLE, 0);
    }

    // Ignored until the window exists: before Create, neither the control nor the stored range
    // changes.
    static void SetRange(Window& w, int nLower, int nUpper, int nStep)
    {
        if (w.GetSafeHwnd() == nullptr)
            return;
        w.m_wndProgress.SetRange32(nLower, nUpper);
        w.m_nMaxValue = nUpper;
        w.m_nMinValue = nLower;
        w.m_nStep = nStep;
        w.m_wndProgress.SetStep(nStep);
    }

    // Stores the step even without a window, so a later StepIt uses it. Returns the previous step.
    static int SetStep(Window& w, int nStep)
    {
        const int nOldStep = w.m_nStep;
        w.m_nStep = nStep;
        if (w.GetSafeHwnd() == nullptr)
            return nOldStep;
        return w.m_wndProgress.SetStep(nStep);
    }

    // Shows the window, moves the bar and writes the percentage into the caption. The percentage
    // is nPos*100/(max-min): with range 0..200000 and nPos 50000 it is 25, so the caption reads
    // m_strTitle followed by " [25%]". The caption is rewritten only when the percentage changes.
    // Without a window nothing moves, and the last position is returned.
    static int SetPos(Window& w, int nPos)
    {
        if (w.GetSafeHwnd() == nullptr)
            return w.m_nPrevPos;
        w.Show();
        w.m_nPrevPos = nPos;

        // 64-bit product: positions are file offsets and may exceed INT_MAX / 100.
        int nPercent = 0;
        if (w.m_nMaxValue > w.m_nMinValue)
            nPercent = static_cast<int>(static_cast<long long>(nPos) * 100 /
                                        (static_cast<long long>(w.m_nMaxValue) - w.m_nMinValue));
        if (nPercent != w.m_nPrevPercent)
        {
            w.m_nPrevPercent = nPercent;
            CString strCaption;
            strCaption.Format("%s [%d%%]", static_cast<const char*>(w.m_strTitle), nPercent);
            w.SetWindowText(strCaption);
        }
        return w.m_wndProgress.SetPos(nPos);
    }

    // Relative moves start from the last position SetPos stored, not from the control, so they add
    // up across calls.
    static int OffsetPos(Window& w, int nDelta)
    {
        if (w.GetSafeHwnd() == nullptr)
            return w.m_nPrevPos;
        w.Show();
        return w.SetPos(w.m_nPrevPos + nDelta);
    }

    // Advances by the stored step; with the defaults, 100 calls from 0 reach the end of the range.
    static int StepIt(Window& w)
    {
        if (w.GetSafeHwnd() == nullptr)
            return w.m_nPrevPos;
        w.Show();
        return w.SetPos(w.m_nPrevPos + w.m_nStep);
    }

    // Formats into a fixed stack buffer, consuming args, whose va_start and va_end stay with the
    // caller. Does nothing before the window exists.
    static void SetTextV(Window& w, const char* lpszFormat, va_list args)
    {
        if (w.GetSafeHwnd() == nullptr)
            return;
        char buffer[kTextBufferSize];
        std::vsnprintf(buffer, sizeof buffer, lpszFormat, args);  // cut at 511 characters
        w.m_Text.SetWindowText(buffer);
    }

    static void EnableCancel(Window& w, int bEnable)
    {
        if (w.m_CancelButton.GetSafeHwnd() != nullptr)
            w.m_CancelButton.EnableWindow(bEnable ? TRUE : FALSE);
    }

    // Runs pending messages between steps of a long task, looping while messages wait and Cancel
    // has not been seen. An Escape WM_CHAR (when asked for) and, while modal, a left-button
    // release over the Cancel button call OnCancel before the message is dispatched.
    static void PeekAndPump(Window& w, int bCancelOnESCkey)
    {
        // While modal, keeps the focus on the popup so keyboard input such as Escape reaches it.
        if (w.m_bModal && CWnd::GetFocus() != &w)
            w.SetFocus();

        MSG msg;
        // PM_NOREMOVE only looks at the message; AfxPumpMessage below removes and dispatches it.
        while (!w.m_bCancelled && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (bCancelOnESCkey && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE)
                w.OnCancel();

            if (w.m_bModal && msg.message == WM_LBUTTONUP && w.m_CancelButton.GetSafeHwnd() != nullptr)
            {
                CRect rcButton;
                w.m_CancelButton.GetWindowRect(&rcButton);
                if (rcButton.PtInRect(msg.pt))
                    w.OnCancel();
            }

            // AfxPumpMessage fails on WM_QUIT, which it has already removed. Posting a quit again
            // lets the outer message loop still see it and end.
            if (!AfxPumpMessage())
            {
                ::PostQuitMessage(0);
                return;
            }
        }
    }

    // A click on the Cancel button becomes OnCancel; any other command goes to the base CWnd
    // handling.
    static BOOL OnCommand(Window& w, WPARAM wParam, LPARAM lParam)
    {
        if (LOWORD(wParam) == kIdCancel && HIWORD(wParam) == BN_CLICKED)
        {
            w.OnCancel();
            return TRUE;
        }
        return w.CWnd::OnCommand(wParam, lParam);
    }

    // Sets the flag callers poll, hides the popup, closes it when modal, and brings the main
    // window to the front again.
    static void OnCancel(Window& w)
    {
        w.m_bCancelled = 1;
        w.Hide();
        if (w.m_bModal)
            w.SendMessage(WM_CLOSE);
        CWnd* pMainWnd = ThreadMainWnd();
        if (pMainWnd != nullptr && ::IsWindow(pMainWnd->GetSafeHwnd()))
            pMainWnd->SetForegroundWindow();
    }

    // Fills only the clip box with the button-face colour and returns TRUE so the default erase
    // does not run. A null DC reports nothing erased.
    static BOOL OnEraseBkgnd(CDC* pDC)
    {
        if (pDC == nullptr)
            return FALSE;
        CRect rect;
        pDC->GetClipBox(&rect);
        pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
        return TRUE;
    }

    // Saves the position while the window still exists, re-enables the main window GoModal
    // disabled, and only then destroys the window.
    static BOOL DestroyWindow(Window& w)
    {
        if (w.m_bPersistantPosition)
            SaveCurrentSettings(w);
        if (w.m_bModal)
        {
            w.m_bModal = 0;
            if (CWnd* pMainWnd = ThreadMainWnd())
                pMainWnd->EnableWindow(TRUE);
        }
        return w.CWnd::DestroyWindow();
    }

    // A stored value of -1 means no corner was saved. A corner off the primary screen, as after a
    // resolution change, is replaced by centering.
    static void GetPreviousSettings(Window& w)
    {
        CWinApp* pApp = AfxGetApp();
        const int x = static_cast<int>(pApp->GetProfileInt(kSection, kEntryX, -1));
        const int y = static_cast<int>(pApp->GetProfileInt(kSection, kEntryY, -1));
        if (x < 0 || x >= GetSystemMetrics(SM_CXSCREEN) || y < 0 || y >= GetSystemMetrics(SM_CYSCREEN))
            w.CenterWindow();
        else
            w.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Stores the top-left corner in screen coordinates; does nothing when no window exists.
    static void SaveCurrentSettings(Window& w)
    {
        if (w.GetSafeHwnd() == nullptr)
            return;
        CRect rc;
        w.GetWindowRect(&rc);
        CWinApp* pApp = AfxGetApp();
        pApp->WriteProfileInt(kSection, kEntryX, rc.left);
        pApp->WriteProfileInt(kSection, kEntryY, rc.top);
    }
};

}  // namespace progress_core
