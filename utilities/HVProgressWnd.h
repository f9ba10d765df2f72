#pragma once
// HVProgressWnd: a small captioned popup with a text area, a progress bar and
// a Cancel button. Long work runs on the user-interface thread, moves the bar
// and calls PeekAndPump now and then so that Cancel (or the Escape key) can
// stop it. The window remembers its top-left corner in the application's
// profile, section "Settings", keys "X" and "Y" (-1 when never stored).
//
// The conversion library carries its own, private copy of this window
// (tesselon::ProgressWindow, conversion/ProgressWindow.h); both classes forward
// to one implementation, utilities/ProgressWindowCore.h. The copy is never
// exported, so a host that loads both libraries gets two unrelated classes.
//
// Quirks kept on purpose:
//  - The caption shows the title given to Create until the percentage first
//    changes; from then on it is "<title> [<n>%]".
//  - The percentage is position * 100 / (upper - lower): the lower bound is not
//    subtracted from the position.
//  - SetRange, SetPos, OffsetPos and StepIt do nothing before the window
//    exists; the position calls then return the stored last position.

#include "platform/afx.h"

#include "utilities/HvuExport.h"

namespace progress_core
{
template <class Window, class Style>
struct Core;
}

// Control ids of the window's children.
enum
{
    HVPROGRESS_IDC_CANCEL = 10,
    HVPROGRESS_IDC_TEXT = 11,
    HVPROGRESS_IDC_PROGRESS = 12,
};

class HVU_API HVProgressWnd : public CWnd
{
public:
    HVProgressWnd();
    HVProgressWnd(CWnd* pParent, const char* lpszTitle, int bSmooth = 0);
    ~HVProgressWnd() override;

    HVProgressWnd(const HVProgressWnd&) = delete;
    HVProgressWnd& operator=(const HVProgressWnd&) = delete;

    int Create(CWnd* pParent, const char* lpszTitle, int bSmooth = 0);
    int GoModal(const char* lpszTitle = "Progress", int bSmooth = 0);

    void SetWindowSize(int nNumTextLines, int nWindowWidth = 390);

    void Clear();
    void Hide();
    void Show();

    void SetRange(int nLower, int nUpper, int nStep = 1);
    int SetStep(int nStep);
    int SetPos(int nPos);
    int OffsetPos(int nDelta);
    int StepIt();

    // printf-style; the formatted text is cut at 511 characters.
    void SetText(const char* lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    void SetWindowTitle(const CString& strTitle);

    int Cancelled() const { return m_bCancelled; }
    void PeekAndPump(int bCancelOnESCkey = 1);

    BOOL DestroyWindow() override;
    // The Cancel button's click.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // State for hosts and tests that draw or inspect the window themselves.
    int GetLower() const { return m_nMinValue; }
    int GetUpper() const { return m_nMaxValue; }
    int GetStep() const { return m_nStep; }
    int GetLastPos() const { return m_nPrevPos; }
    int GetLastPercent() const { return m_nPrevPercent; }
    int IsModal() const { return m_bModal; }
    const CString& GetTitle() const { return m_strTitle; }

protected:
    template <class Window, class Style>
    friend struct progress_core::Core;

    void CommonConstruct();
    void GetPreviousSettings();
    void SaveCurrentSettings();
    void OnCancel();
    // Fills the clip box with the button-face colour; answers TRUE (the
    // background is erased).
    BOOL OnEraseBkgnd(CDC* pDC);

    CStatic m_Text;
    CProgressCtrl m_wndProgress;
    CButton m_CancelButton;
    CString m_strTitle;
    CString m_strCancelLabel;
    CFont m_font;

    int m_bCancelled = 0;
    int m_bModal = 0;
    int m_bPersistantPosition = 1;
    int m_nPrevPos = 0;
    int m_nPrevPercent = 0;
    int m_nStep = 1;
    int m_nMaxValue = 100;
    int m_nMinValue = 0;
    int m_nNumTextLines = 4;
};
