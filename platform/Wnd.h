#pragma once
// CWnd: a window of the stand-in framework.
//
// Windows are plain state here: text, styles (visibility and enabled state are
// the WS_VISIBLE and WS_DISABLED bits, as on Windows), a rectangle, a control
// id, a parent and children, plus the state of the standard controls (check
// state, list items and selection, edit selection and limit, progress range).
// The typed controls of Controls.h are thin classes over this state, so a
// control made from a dialog template is an object of the matching class and
// `(CButton*)GetDlgItem(id)` is a well-defined downcast.
//
// Everything that would reach a screen (message boxes, help, modal loops,
// focus, the input queue) goes through the current back end (Backend.h).
//
// There are no message maps: a window overrides the virtual handlers below
// (OnCommand for button clicks and control notifications, OnHelpInfo for
// context help, OnClose, OnMove, OnMouseMove, OnSetCursor, OnChar,
// OnCtlColor, OnInitDialog in dialogs); a control class answers its own
// notifications, reflected by its parent, in OnChildNotify.
//
// Geometry: the headless back end draws no frames, so a window's client area
// is its whole window rectangle. Top-level window rectangles are in screen
// coordinates; a child's rectangle is in its parent's client coordinates.
#include <memory>
#include <vector>

#include "platform/Gdi.h"
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

class CWnd;
class CDialog;

// Window handles are the window objects themselves (or null).
struct HWND__;
typedef HWND__* HWND;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
struct HMENU__;
typedef HMENU__* HMENU;

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// RedrawWindow flags (accepted and ignored: nothing is painted).
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;

// Messages that pass through the input queue or SendMessage.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
// The framework's single colour-query message; the back end sends it to a
// control's parent (see AfxGetControlColors) with wParam the CDC* and lParam
// the control's HWND.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_USER = 0x0400;
// WM_SETCURSOR hit-test code and WM_CTLCOLOR kinds.
inline constexpr UINT HTCLIENT = 1;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_STATIC = 6;
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;

// Scroll bars of a window (SetScrollRange, SetScrollPos).
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

// Standard dialog command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDHELP = 9;
inline constexpr int IDC_STATIC = -1;

// Context help (WinHelp commands) and the WM_HELP record.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_WM_HELP = 0x000C;
inline constexpr int HELPINFO_WINDOW = 0x0001;
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HWND hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// Run-time class information: a class's name and its base, as the
// framework's DECLARE_DYNAMIC/IMPLEMENT_DYNAMIC give them. Only windows carry
// it here (CWnd::GetRuntimeClass); nothing is created dynamically.
struct PLATFORM_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    void* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define DECLARE_DYNAMIC(class_name)                     \
public:                                                 \
    static const CRuntimeClass class##class_name;       \
    const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                   \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, nullptr, \
                                                         RUNTIME_CLASS(base_class_name)};                  \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class PLATFORM_API CWnd {
public:
    static const CRuntimeClass classCWnd;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while the window does not exist.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND hWnd) { return reinterpret_cast<CWnd*>(hWnd); }
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    operator HWND() const { return m_hWnd; }

    // Special insert-after values of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Creation and destruction. Class names are recorded, not interpreted,
    // except by the typed controls' own Create.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // Takes over the template-made child `nID` of pParent: this object gets its
    // state and replaces it among the parent's children.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // After taking over the window's state, calls PreSubclassWindow.
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();
    // Called once a window is attached to this object by subclassing (also
    // through DDX_Control); the place for a control class's set-up.
    virtual void PreSubclassWindow() {}

    // Text
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // State
    BOOL EnableWindow(BOOL bEnable = TRUE);  // nonzero when it was disabled before
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);           // nonzero when it was visible before
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CString GetClassName() const { return m_strClassName; }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    BOOL SetWindowContextHelpId(DWORD dwContextHelpId);
    DWORD GetWindowContextHelpId() const;

    // Focus (kept by the back end)
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void BringWindowToTop();

    // Geometry
    void GetWindowRect(LPRECT lpRect) const;  // screen coordinates
    void GetClientRect(LPRECT lpRect) const;  // (0, 0, width, height)
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // No frames in this layer: the window rectangle equals the client rectangle.
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) const { (void)lpClientRect; (void)nAdjustType; }

    // Scroll bars (WS_HSCROLL, WS_VSCROLL): range and position are kept and
    // passed to the back end, which shows them; a user's scrolling arrives as
    // WM_HSCROLL / WM_VSCROLL. nBar: SB_HORZ or SB_VERT.
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);  // previous position
    int GetScrollPos(int nBar) const;

    // Painting requests: counted, and passed to the back end (a drawing back
    // end repaints; the headless one draws nothing).
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr, UINT flags = RDW_INVALIDATE);
    int GetRedrawCount() const { return m_nRedraws; }

    // Relations
    CWnd* GetParent() const { return m_pParent; }
    CWnd* GetOwner() const { return m_pOwner ? m_pOwner : m_pParent; }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    CWnd* GetDlgItem(int nID) const;
    const std::vector<CWnd*>& GetChildren() const { return m_children; }

    // Dialog-item helpers (work on any window with children)
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);

    // Messages. SendMessage handles WM_CLOSE, WM_COMMAND, WM_SETTEXT,
    // WM_GETTEXT, WM_HELP (lParam: HELPINFO*), WM_SETFONT and the control
    // messages of Controls.h; others return 0. PostMessage queues for the pump.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Mouse capture (kept by the back end): while a window has the capture,
    // every mouse move goes to it, in its own client coordinates.
    CWnd* SetCapture();  // the previous capture window
    static CWnd* GetCapture();

    // Message boxes and help (through the back end).
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Handlers. OnCommand receives MAKEWPARAM(id, notification code) from
    // button clicks (BN_CLICKED) and control notifications; returns TRUE when
    // handled. The default forwards nothing and returns FALSE.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void OnClose();             // default: DestroyWindow()
    virtual void OnMove(int x, int y);  // after the window moved (dialogs: also when first shown)
    // Paints the client area of a window the back end does not draw itself
    // (custom classes). Only drawing back ends call it; pDC draws in client
    // coordinates. The default draws nothing.
    virtual void OnPaint(CDC* pDC);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Mouse and keyboard: WM_MOUSEMOVE (point in client coordinates),
    // WM_SETCURSOR (TRUE: the handler set the cursor; otherwise the back end
    // shows the arrow) and WM_CHAR. The defaults do nothing.
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The default processing of the message being handled: nothing here.
    LRESULT Default() { return 0; }
    // Drawing colours of a child control: WM_CTLCOLOR. The default reflects
    // the query to the control (OnChildNotify) and returns its brush, or null
    // (the system's colours) when the control does not answer.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Reflection: a parent first offers a child's notifications (WM_COMMAND
    // from the control, WM_CTLCOLOR with wParam the CDC* and lParam the kind)
    // to the control itself; TRUE means the control handled it, with *pResult.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Message dispatch of the pump: calls the handlers above.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy() {}

protected:
    friend class CDialog;
    friend class CDataExchange;
    friend class CBackend;
    friend class HeadlessBackend;

    // Internal creation used by Create/CreateEx and by dialogs.
    BOOL CreateState(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                     const RECT& rect, CWnd* pParent, CWnd* pOwner, UINT nID);
    void AdoptChild(std::unique_ptr<CWnd> pChild);  // owned child made from a template
    void DetachFromParent();
    void NotifyParent(WORD wNotifyCode);  // WM_COMMAND to the parent
    virtual void MoveStateFrom(CWnd& other);  // for subclassing

    CString m_strText;
    CString m_strClassName;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    int m_nID = 0;
    CRect m_rect;
    CWnd* m_pParent = nullptr;
    CWnd* m_pOwner = nullptr;
    std::vector<CWnd*> m_children;
    std::vector<std::unique_ptr<CWnd>> m_owned;  // template-made children, kept until this window ends
    CFont* m_pFont = nullptr;
    DWORD m_dwContextHelpId = 0;
    int m_nRedraws = 0;

    // Control state, used by the typed controls.
    struct ListItem {
        CString strText;
        DWORD_PTR dwData = 0;
    };
    int m_nCheck = 0;                     // buttons: BST_UNCHECKED/CHECKED/INDETERMINATE
    std::vector<ListItem> m_items;        // list and combo boxes
    int m_nCurSel = -1;                   // list and combo boxes
    int m_nSelStart = 0, m_nSelEnd = 0;   // edits
    UINT m_nLimitText = 0;                // edits (0: no limit)
    BOOL m_bExtendedUI = FALSE;           // combo boxes
    int m_nTopIndex = 0;                  // list and combo boxes: first visible item
    int m_nLower = 0, m_nUpper = 100, m_nPos = 0, m_nStep = 10;  // progress bars
    int m_nScrollMin[2] = {0, 0}, m_nScrollMax[2] = {0, 0}, m_nScrollPos[2] = {0, 0};  // SB_HORZ, SB_VERT
};

// Pumping. PeekMessage looks at the input queue of the back end (the
// headless back end first turns a pending Escape request into WM_KEYDOWN and
// WM_CHAR messages for VK_ESCAPE). AfxPumpMessage removes one message and
// dispatches it; it returns FALSE when the message was WM_QUIT.
PLATFORM_API BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
PLATFORM_API BOOL AfxPumpMessage();
PLATFORM_API void PostQuitMessage(int nExitCode);
PLATFORM_API BOOL IsWindow(HWND hWnd);
PLATFORM_API BOOL ReleaseCapture();
// The colours a back end draws a control with: asks the control's parent
// with WM_CTLCOLOR (kind CTLCOLOR_STATIC for statics, ...). rDC comes back
// with the text colour and background mode set; the result is the brush for
// the background, null for the system's.
PLATFORM_API HBRUSH AfxGetControlColors(CWnd* pControl, CDC& rDC);
PLATFORM_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                         HICON hIcon = nullptr);
// Class styles for AfxRegisterWndClass (recorded only).
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
