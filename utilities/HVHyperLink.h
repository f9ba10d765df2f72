#pragma once
// HVHyperLink: a static control of a host dialog turned into a hyperlink.
// The host subclasses an existing static control (SubclassDlgItem or
// DDX_Control); PreSubclassWindow then sets it up: clicks reported
// (SS_NOTIFY), the text as the target when none is set (or the target as the
// text when the control has none), an underlined copy of the control's
// font, the size fitted to the text, the hand cursor and a tooltip (tool 1)
// showing the target.
//
// Contracts:
//  - Colours: link 0xEE0000, visited 0x8B1A55, hover = link; the text is drawn
//    in the hover colour while the mouse is over the control, else visited or
//    link, on a transparent background (the reflected WM_CTLCOLOR).
//  - Auto size: SS_CENTERIMAGE centres vertically, SS_CENTER and SS_RIGHT
//    keep the centre or the right edge; otherwise the top-left corner stays.
//  - A click opens the target with xdg-open, run directly (no shell) in its
//    own session with standard input (and output) on /dev/null; its exit status maps to
//    the error codes of ReportError (0 or still running after a few seconds:
//    opened; 2: file not found; 3 or xdg-open missing: no association). On
//    failure the handler of "text/html" from the user's mimeapps.list is
//    tried, its desktop entry's command cut at its first field code and
//    followed by the target. A target starting with "-" is passed as "./-..."
//    so that it cannot become an option. The visited state becomes whether
//    the target opened; a failure beeps and reports
//    "Unable to open hyperlink:\n\n" and the reason.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;

class HVU_API HVHyperLink : public CStatic {
public:
    HVHyperLink();
    ~HVHyperLink() override;

    void SetURL(CString strURL);
    CString GetURL() const;
    void SetColours(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour = 0xFFFFFFFF);
    COLORREF GetLinkColour() const;
    COLORREF GetVisitedColour() const;
    COLORREF GetHoverColour() const;
    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const;
    void SetLinkCursor(HCURSOR hCursor);
    HCURSOR GetLinkCursor() const;
    void SetUnderline(BOOL bUnderline = TRUE);
    BOOL GetUnderline() const;
    void SetAutoSize(BOOL bAutoSize = TRUE);
    BOOL GetAutoSize() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    // STN_CLICKED and WM_CTLCOLOR come back from the parent here.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnClicked();
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    void PositionWindow();
    void SetDefaultCursor();
    // The command line of the user's handler for "text/html" (the Exec line
    // of its desktop entry); FALSE when there is none.
    BOOL GetBrowserCommand(CString& rCommand);
    void ReportError(int nError);
    // Opens the target; a result above 32 means it opened, otherwise it is
    // the error code for ReportError.
    HINSTANCE GotoURL(const char* url, int showcmd);
    // The link font built from the control's font with the underline flag.
    void BuildLinkFont();

    COLORREF m_crLinkColour;
    COLORREF m_crVisitedColour;
    COLORREF m_crHoverColour;
    BOOL m_bOverControl;
    BOOL m_bVisited;
    BOOL m_bUnderline;
    BOOL m_bAdjustToFit;
    CString m_strURL;
    CFont m_Font;
    HCURSOR m_hLinkCursor;
    CToolTipCtrl m_ToolTip;
};
