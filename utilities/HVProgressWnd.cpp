#include "utilities/HVProgressWnd.h"

#include <cstdarg>
#include <cstdio>

namespace
{

constexpr int kDefaultWidth = 390;
constexpr int kDefaultHeight = 130;
constexpr int kMargin = 10;
constexpr size_t kTextBufferSize = 512;

const char* const kSection = "Settings";
const char* const kEntryX = "X";
const char* const kEntryY = "Y";

#ifdef HV_PROGRESS_PRIVATE_COPY
// The conversion library's window stays above the host's windows.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
#else
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
#endif

CWnd* ThreadMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

}  // namespace

HVProgressWnd::HVProgressWnd()
{
    CommonConstruct();
}

HVProgressWnd::HVProgressWnd(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    CommonConstruct();
    m_strTitle = lpszTitle;
    Create(pParent, lpszTitle, bSmooth);
}

HVProgressWnd::~HVProgressWnd()
{
    DestroyWindow();
    m_font.DeleteObject();
}

void HVProgressWnd::CommonConstruct()
{
    m_bCancelled = 0;
    m_bModal = 0;
    m_bPersistantPosition = 1;
    m_nPrevPos = 0;
    m_nPrevPercent = 0;
    m_nStep = 1;
    m_nMaxValue = 100;
    m_nMinValue = 0;
    m_nNumTextLines = 4;
    m_strTitle = "Progress";
    m_strCancelLabel = " Cancel ";
}

int HVProgressWnd::Create(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    // A second Create replaces the window (its position is saved first).
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();

    CBrush brush;
    brush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                            LoadCursor(nullptr, IDC_APPSTARTING), nullptr, nullptr);

    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&ncm.lfMessageFont);

    CWnd* pOwner = pParent != nullptr ? pParent : ThreadMainWnd();
    if (!CreateEx(kExStyle, lpszClass, lpszTitle != nullptr ? lpszTitle : "", WS_POPUP | WS_CAPTION, 0, 0,
                  kDefaultWidth, kDefaultHeight, pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, nullptr))
        return 0;

    const CRect rcChild(0, 0, 10, 10);
    if (!m_Text.Create("", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, rcChild, this,
                       HVPROGRESS_IDC_TEXT))
        return 0;
    if (!m_wndProgress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? DWORD{PBS_SMOOTH} : DWORD{0}), rcChild, this,
                              HVPROGRESS_IDC_PROGRESS))
        return 0;
    if (!m_CancelButton.Create(m_strCancelLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rcChild, this,
                               HVPROGRESS_IDC_CANCEL))
        return 0;

    m_CancelButton.SetFont(&m_font, TRUE);
    m_Text.SetFont(&m_font, TRUE);

    SetWindowSize(m_nNumTextLines, kDefaultWidth);

    if (m_bPersistantPosition)
        GetPreviousSettings();
    else
        CenterWindow();

    Show();
    return 1;
}

int HVProgressWnd::GoModal(const char* lpszTitle, int bSmooth)
{
    CWnd* pMainWnd = ThreadMainWnd();
    if (GetSafeHwnd() == nullptr && !Create(pMainWnd, lpszTitle, bSmooth))
        return 0;
    if (pMainWnd != nullptr)
        pMainWnd->EnableWindow(FALSE);
    EnableWindow(TRUE);
    m_bModal = 1;
    return 1;
}

void HVProgressWnd::SetWindowSize(int nNumTextLines, int nWindowWidth)
{
    m_nNumTextLines = nNumTextLines;
    if (GetSafeHwnd() == nullptr)
        return;

    CClientDC dc(this);
    dc.SelectObject(&m_font);

    // Text area: as high as nNumTextLines lines of "M".
    CString strMeasure = "M";
    for (int i = 1; i < nNumTextLines; ++i)
        strMeasure += "\nM";
    CRect rcMeasure(0, 0, nWindowWidth, 0);
    const int nTextHeight = dc.DrawText(strMeasure, &rcMeasure, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
    const CRect rcText(kMargin, kMargin, kMargin + nWindowWidth, kMargin + nTextHeight);

    const CSize sizeLabel = dc.GetTextExtent(m_strCancelLabel + "  ");
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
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
    rcBar.top = rcButton.top + cyEdge;
    rcBar.bottom = rcButton.bottom - cyEdge;

    // Keep the top-left corner; size the client area to hold the children.
    CRect rcWindow(0, 0, nWindowWidth + 2 * kMargin, nTextHeight + nButtonHeight + 3 * kMargin);
    CalcWindowRect(&rcWindow);
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_wndProgress.MoveWindow(&rcBar, TRUE);
    m_CancelButton.MoveWindow(&rcButton, TRUE);
    m_Text.MoveWindow(&rcText, TRUE);
}

void HVProgressWnd::Clear()
{
    SetText("%s", "");
    SetPos(0);
    m_bCancelled = 0;
    m_nPrevPos = 0;
#ifdef HV_PROGRESS_PRIVATE_COPY
    EnableCancel(1);
#endif
    if (GetSafeHwnd() != nullptr)
        UpdateWindow();
}

void HVProgressWnd::Show()
{
    if (GetSafeHwnd() == nullptr || IsWindowVisible())
        return;
    ModifyStyle(0, WS_VISIBLE);
    ShowWindow(SW_SHOWNA);
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void HVProgressWnd::Hide()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    ShowWindow(SW_HIDE);
    ModifyStyle(WS_VISIBLE, 0);
}

void HVProgressWnd::SetRange(int nLower, int nUpper, int nStep)
{
    if (GetSafeHwnd() == nullptr)
        return;
    m_wndProgress.SetRange32(nLower, nUpper);
    m_nMaxValue = nUpper;
    m_nMinValue = nLower;
    m_nStep = nStep;
    m_wndProgress.SetStep(nStep);
}

int HVProgressWnd::SetStep(int nStep)
{
    const int nOldStep = m_nStep;
    m_nStep = nStep;
    if (GetSafeHwnd() == nullptr)
        return nOldStep;
    return m_wndProgress.SetStep(nStep);
}

int HVProgressWnd::SetPos(int nPos)
{
    if (GetSafeHwnd() == nullptr)
        return m_nPrevPos;
    Show();
    m_nPrevPos = nPos;

    // 64-bit product: positions are file offsets and may exceed INT_MAX / 100.
    int nPercent = 0;
    if (m_nMaxValue > m_nMinValue)
        nPercent = static_cast<int>(static_cast<long long>(nPos) * 100 /
                                    (static_cast<long long>(m_nMaxValue) - m_nMinValue));
    if (nPercent != m_nPrevPercent)
    {
        m_nPrevPercent = nPercent;
        CString strCaption;
        strCaption.Format("%s [%d%%]", static_cast<const char*>(m_strTitle), nPercent);
        SetWindowText(strCaption);
    }
    return m_wndProgress.SetPos(nPos);
}

int HVProgressWnd::OffsetPos(int nDelta)
{
    if (GetSafeHwnd() == nullptr)
        return m_nPrevPos;
    Show();
    return SetPos(m_nPrevPos + nDelta);
}

int HVProgressWnd::StepIt()
{
    if (GetSafeHwnd() == nullptr)
        return m_nPrevPos;
    Show();
    return SetPos(m_nPrevPos + m_nStep);
}

void HVProgressWnd::SetText(const char* lpszFormat, ...)
{
    if (GetSafeHwnd() == nullptr)
        return;
    char buffer[kTextBufferSize];
    va_list args;
    va_start(args, lpszFormat);
    std::vsnprintf(buffer, sizeof buffer, lpszFormat, args);  // cut at 511 characters
    va_end(args);
    m_Text.SetWindowText(buffer);
}

void HVProgressWnd::SetWindowTitle(const CString& strTitle)
{
    m_strTitle = strTitle;
}

#ifdef HV_PROGRESS_PRIVATE_COPY
void HVProgressWnd::EnableCancel(int bEnable)
{
    if (m_CancelButton.GetSafeHwnd() != nullptr)
        m_CancelButton.EnableWindow(bEnable ? TRUE : FALSE);
}
#endif

void HVProgressWnd::PeekAndPump(int bCancelOnESCkey)
{
    if (m_bModal && CWnd::GetFocus() != this)
        SetFocus();

    MSG msg;
    while (!m_bCancelled && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        if (bCancelOnESCkey && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE)
            OnCancel();

        if (m_bModal && msg.message == WM_LBUTTONUP && m_CancelButton.GetSafeHwnd() != nullptr)
        {
            CRect rcButton;
            m_CancelButton.GetWindowRect(&rcButton);
            if (rcButton.PtInRect(msg.pt))
                OnCancel();
        }

        if (!AfxPumpMessage())
        {
            ::PostQuitMessage(0);
            return;
        }
    }
}

BOOL HVProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == HVPROGRESS_IDC_CANCEL && HIWORD(wParam) == BN_CLICKED)
    {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void HVProgressWnd::OnCancel()
{
    m_bCancelled = 1;
    Hide();
    if (m_bModal)
        SendMessage(WM_CLOSE);
    CWnd* pMainWnd = ThreadMainWnd();
    if (pMainWnd != nullptr && ::IsWindow(pMainWnd->GetSafeHwnd()))
        pMainWnd->SetForegroundWindow();
}

BOOL HVProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr)
        return FALSE;
    CRect rect;
    pDC->GetClipBox(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

BOOL HVProgressWnd::DestroyWindow()
{
    if (m_bPersistantPosition)
        SaveCurrentSettings();
    if (m_bModal)
    {
        m_bModal = 0;
        if (CWnd* pMainWnd = ThreadMainWnd())
            pMainWnd->EnableWindow(TRUE);
    }
    return CWnd::DestroyWindow();
}

void HVProgressWnd::GetPreviousSettings()
{
    CWinApp* pApp = AfxGetApp();
    const int x = static_cast<int>(pApp->GetProfileInt(kSection, kEntryX, -1));
    const int y = static_cast<int>(pApp->GetProfileInt(kSection, kEntryY, -1));
    if (x < 0 || x >= GetSystemMetrics(SM_CXSCREEN) || y < 0 || y >= GetSystemMetrics(SM_CYSCREEN))
        CenterWindow();
    else
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HVProgressWnd::SaveCurrentSettings()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    GetWindowRect(&rc);
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(kSection, kEntryX, rc.left);
    pApp->WriteProfileInt(kSection, kEntryY, rc.top);
}
