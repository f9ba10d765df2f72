#pragma once
// tesselon::ProgressWindow: the conversion library's own, private progress
// window, embedded in every format handler. It behaves as hvu's HVProgressWnd
// (see utilities/HVProgressWnd.h; both forward to utilities/ProgressWindowCore.h)
// except in three points: its window is topmost, it has EnableCancel, and its
// Clear enables Cancel again. The class is internal to the library and never
// exported, so it cannot bind to hvu's class in a host that loads both.

#include "platform/afx.h"

namespace progress_core
{
template <class Window, class Style>
struct Core;
}

namespace tesselon
{

class ProgressWindow : public CWnd
{
public:
    // Control ids of the window's children.
    enum
    {
        kIdCancel = 10,
        kIdText = 11,
        kIdProgress = 12,
    };

    ProgressWindow();
    ProgressWindow(CWnd* pParent, const char* lpszTitle, int bSmooth = 0);
    ~ProgressWindow() override;

    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    int Create(CWnd* pParent, const char* lpszTitle, int bSmooth = 0);
    int GoModal(const char* lpszTitle = "Progress", int bSmooth = 0);

    void SetWindowSize(int nNumTextLines, int nWindowWidth = 390);

    // Also enables the Cancel button again.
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

    // Enables (non-zero) or disables (0) the Cancel button when it exists.
    void EnableCancel(int bEnable);

    BOOL DestroyWindow() override;
    // The Cancel button's click.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int GetLower() const { return m_nMinValue; }
    int GetUpper() const { return m_nMaxValue; }
    int GetStep() const { return m_nStep; }
    int GetLastPos() const { return m_nPrevPos; }
    int GetLastPercent() const { return m_nPrevPercent; }
    int IsModal() const { return m_bModal; }
    const CString& GetTitle() const { return m_strTitle; }

protected:
    // Fills the clip box with the button-face colour; answers TRUE (the
    // background is erased).
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    template <class Window, class Style>
    friend struct progress_core::Core;

    void OnCancel();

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

}  // namespace tesselon
