// CWnd: window state, geometry, relations, messages and the pump.
#include "platform/Wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this class itself, so a class counts as derived from itself. A null
    // pBaseClass never matches, because the loop stops on null before it compares.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

// The null base pointer makes CWnd the end of every IsDerivedFrom chain that reaches it.
const CRuntimeClass CWnd::classCWnd = {"CWnd", sizeof(CWnd), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return &classCWnd;
}

// These four objects serve only as marker addresses for SetWindowPos's insert-after argument. Only
// wndTopMost and wndNoTopMost are compared there.
const CWnd CWnd::wndTop;
namespace
{

// Handles of the windows that exist now: IsWindow answers from here, so it
// never reads through a handle whose object is gone.
std::unordered_set<HWND>& LiveWindows()
{
    // A handle is the owning object's address. CreateState and MoveStateFrom insert it here, and
    // DestroyWindow and MoveStateFrom erase it.
    static std::unordered_set<HWND> live;
    return live;
}

}  // namespace

const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

// The qualified call runs the base DestroyWindow, as a destructor would anyway. Children still
// listed afterwards get their parent cleared, so none keeps a pointer to this object once it is
// freed.
CWnd::~CWnd()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
    DetachFromParent();
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
}

BOOL CWnd::CreateState(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParent, CWnd* pOwner, UINT nID)
{
    // Creation fails if this object already has a handle, or if WS_CHILD is asked for without a
    // parent that has a live handle.
    if (m_hWnd)
        return FALSE;
    if ((dwStyle & WS_CHILD) && (!pParent || !pParent->m_hWnd))
        return FALSE;
    m_owned.clear();
    m_children.clear();
    // The handle is this object's address, which lets FromHandle and IsWindow map it back.
    m_hWnd = reinterpret_cast<HWND>(this);
    LiveWindows().insert(m_hWnd);
    m_strClassName = lpszClassName ? lpszClassName : "";
    m_strText = lpszWindowName ? lpszWindowName : "";
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_rect = rect;
    // Only a child keeps nID and a parent; a top-level window gets ID 0 and keeps pOwner as its
    // owner instead.
    m_nID = (dwStyle & WS_CHILD) ? static_cast<int>(nID) : 0;
    m_pOwner = (dwStyle & WS_CHILD) ? nullptr : pOwner;
    m_pParent = nullptr;
    if (dwStyle & WS_CHILD) {
        m_pParent = pParent;
        pParent->m_children.push_back(this);
    }
    m_pFont = nullptr;
    m_nCheck = 0;
    m_items.clear();
    // The control fields are reset on each creation, so a re-created object starts with no items,
    // no selection, a progress range of 0 to 100 with step 10, and zeroed scroll bars.
    m_nCurSel = -1;
    m_nSelStart = m_nSelEnd = 0;
    m_nLimitText = 0;
    m_bExtendedUI = FALSE;
    m_nLower = 0;
    m_nUpper = 100;
    m_nPos = 0;
    m_nStep = 10;
    for (int bar = 0; bar < 2; ++bar)
        m_nScrollMin[bar] = m_nScrollMax[bar] = m_nScrollPos[bar] = 0;
    // The backend hears of the window only after every field, including the parent link, is set.
    AfxGetBackend()->WindowCreated(*this);
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext)
{
    (void)pContext;
    // WS_CHILD is always added, so this form fails unless pParentWnd is a live window.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    (void)lpParam;
    CWnd* pParent = FromHandle(hWndParent);
    // For a child, the HMENU argument carries the control ID in its pointer bits. The parent
    // handle is passed as both parent and owner, and CreateState keeps only the one that fits the
    // style.
    const UINT nID = (dwStyle & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(nIDorHMenu)) : 0;
    return CreateState(dwExStyle, lpszClassName, lpszWindowName, dwStyle, CRect(x, y, x + nWidth, y + nHeight),
                       pParent, pParent, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    (void)lpParam;
    return CreateState(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, pParentWnd, nID);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Children first; each one leaves m_children as it goes.
    while (!m_children.empty()) {
        // A live child's own DestroyWindow removes it from this list through DetachFromParent.
        CWnd* child = m_children.back();
        if (child->m_hWnd)
            child->DestroyWindow();
        // A child that had no handle stays at the back after the call above; it is dropped here
        // and its parent link is cleared.
        if (!m_children.empty() && m_children.back() == child) {
            child->m_pParent = nullptr;
            m_children.pop_back();
        }
    }
    // Capture is released first, so the backend is left holding no pointer to a window that is
    // going away.
    if (AfxGetBackend()->GetCapture() == this)
        AfxGetBackend()->SetCapture(nullptr);
    AfxGetBackend()->WindowDestroyed(*this);
    DetachFromParent();
    LiveWindows().erase(m_hWnd);
    m_hWnd = nullptr;
    // PostNcDestroy runs last, after the backend, the parent list and the live set have all let go
    // of this window.
    PostNcDestroy();
    return TRUE;
}

void CWnd::DetachFromParent()
{
    if (!m_pParent)
        return;
    auto& siblings = m_pParent->m_children;
    // Every occurrence of this window is removed from the parent's list, and the parent link is
    // cleared.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_pParent = nullptr;
}

void CWnd::AdoptChild(std::unique_ptr<CWnd> pChild)
{
    // The adopted object lives as long as this CWnd. CreateState clears m_owned, so creating again
    // frees everything adopted before.
    m_owned.push_back(std::move(pChild));
}

void CWnd::MoveStateFrom(CWnd& other)
{
    // This object takes over the other window's identity: it gets a new handle at its own address,
    // copies of its state, its children and its place under its parent.
    m_hWnd = reinterpret_cast<HWND>(this);
    LiveWindows().insert(m_hWnd);
    m_strText = other.m_strText;
    m_strClassName = other.m_strClassName;
    m_dwStyle = other.m_dwStyle;
    m_dwExStyle = other.m_dwExStyle;
    m_nID = other.m_nID;
    m_rect = other.m_rect;
    m_pOwner = other.m_pOwner;
    m_pFont = other.m_pFont;
    m_dwContextHelpId = other.m_dwContextHelpId;
    m_nCheck = other.m_nCheck;
    m_items = other.m_items;
    m_nCurSel = other.m_nCurSel;
    m_nSelStart = other.m_nSelStart;
    m_nSelEnd = other.m_nSelEnd;
    m_nLimitText = other.m_nLimitText;
    m_bExtendedUI = other.m_bExtendedUI;
    m_nTopIndex = other.m_nTopIndex;
    m_nLower = other.m_nLower;
    m_nUpper = other.m_nUpper;
    m_nPos = other.m_nPos;
    m_nStep = other.m_nStep;
    for (int bar = 0; bar < 2; ++bar) {
        m_nScrollMin[bar] = other.m_nScrollMin[bar];
        m_nScrollMax[bar] = other.m_nScrollMax[bar];
        m_nScrollPos[bar] = other.m_nScrollPos[bar];
    }
    // Moving the children and then clearing the source leaves other with none. The reassigned
    // parent pointers make later DestroyWindow calls walk this object's tree.
    m_children = std::move(other.m_children);
    other.m_children.clear();
    for (CWnd* child : m_children)
        child->m_pParent = this;
    m_pParent = other.m_pParent;
    if (m_pParent)
        std::replace(m_pParent->m_children.begin(), m_pParent->m_children.end(), &other, this);
    other.m_pParent = nullptr;
    CBackend* backend = AfxGetBackend();
    // The backend is told of the swap while other still holds its handle. Focus and capture move
    // to this before other is reported destroyed and removed from the live set.
    backend->WindowSubclassed(other, *this);
    if (backend->GetFocus() == &other)
        backend->SetFocus(this);
    if (backend->GetCapture() == &other)
        backend->SetCapture(this);
    backend->WindowDestroyed(other);
    LiveWindows().erase(other.m_hWnd);
    other.m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    CWnd* other = FromHandle(hWnd);
    // Fails if this object is already a window, if the handle maps to no object or to this one, or
    // if the target has no live handle.
    if (m_hWnd || !other || other == this || !other->m_hWnd)
        return FALSE;
    MoveStateFrom(*other);
    // PreSubclassWindow runs after the move, so it sees the control's text, style, items and
    // children.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    CWnd* item = pParent->GetDlgItem(static_cast<int>(nID));
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Only the handle is returned; the window's state is left as it is.
    return m_hWnd;
}

// Text

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // A combo box whose low two style bits equal CBS_DROPDOWNLIST ignores the call, and the
    // backend is not notified.
    if (m_strClassName == "ComboBox" && (m_dwStyle & 0x3) == CBS_DROPDOWNLIST)
        return;  // a drop-down list has no edit to take the text
    m_strText = lpszString ? lpszString : "";
    AfxGetBackend()->WindowChanged(*this);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    // One byte is kept for the terminator. For example, the text "Hello" with nMaxCount 4 copies
    // "Hel", writes a null and returns 3.
    const int n = std::min(m_strText.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, m_strText.GetString(), static_cast<size_t>(n));
    lpszStringBuf[n] = '\0';
    return n;
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = m_strText;
}

int CWnd::GetWindowTextLength() const
{
    return m_strText.GetLength();
}

// State

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // Returns the previous disabled state, not the enabled one. The backend is notified only on a
    // change; !bEnable turns any nonzero flag, such as 5, into 0, which matches bWasDisabled's 0
    // or 1.
    const BOOL bWasDisabled = (m_dwStyle & WS_DISABLED) != 0;
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    if (bWasDisabled != !bEnable)
        AfxGetBackend()->WindowChanged(*this);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    // Unlike IsWindowVisible, this reads only this window's own flag and never its parents'.
    return m_hWnd && !(m_dwStyle & WS_DISABLED);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    const BOOL bWasVisible = (m_dwStyle & WS_VISIBLE) != 0;
    // Every command other than SW_HIDE shows the window.
    if (nCmdShow == SW_HIDE)
        m_dwStyle &= ~WS_VISIBLE;
    else
        m_dwStyle |= WS_VISIBLE;
    if (bWasVisible != ((m_dwStyle & WS_VISIBLE) != 0))
        AfxGetBackend()->WindowChanged(*this);
    return bWasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd)
        return FALSE;
    // A window counts as visible only when it and every ancestor carry WS_VISIBLE.
    for (const CWnd* w = this; w; w = w->m_pParent)
        if (!(w->m_dwStyle & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

DWORD CWnd::GetStyle() const
{
    return m_dwStyle;
}

DWORD CWnd::GetExStyle() const
{
    return m_dwExStyle;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    (void)nFlags;
    const DWORD old = m_dwStyle;
    // Bits are removed before they are added, so a bit named in both arguments ends up set. The
    // result is TRUE only when the style changed.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (old != m_dwStyle)
        AfxGetBackend()->WindowChanged(*this);
    return old != m_dwStyle;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    (void)nFlags;
    const DWORD old = m_dwExStyle;
    m_dwExStyle = (m_dwExStyle & ~dwRemove) | dwAdd;
    if (old != m_dwExStyle)
        AfxGetBackend()->WindowChanged(*this);
    return old != m_dwExStyle;
}

int CWnd::GetDlgCtrlID() const
{
    return m_nID;
}

int CWnd::SetDlgCtrlID(int nID)
{
    const int old = m_nID;
    // Only the ID changes; the backend is not notified.
    m_nID = nID;
    return old;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    (void)bRedraw;
    // Only the pointer is stored. The backend is notified only when the window is live.
    m_pFont = pFont;
    if (m_hWnd)
        AfxGetBackend()->WindowChanged(*this);
}

CFont* CWnd::GetFont() const
{
    return m_pFont;
}

BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId)
{
    m_dwContextHelpId = dwContextHelpId;
    return TRUE;
}

DWORD CWnd::GetWindowContextHelpId() const
{
    return m_dwContextHelpId;
}

// Focus

CWnd* CWnd::SetFocus()
{
    CBackend* backend = AfxGetBackend();
    // The previous focus is returned even when this window has no handle and focus does not move.
    CWnd* previous = backend->GetFocus();
    if (m_hWnd)
        backend->SetFocus(this);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return AfxGetBackend()->GetFocus();
}

CWnd* CWnd::GetActiveWindow()
{
    // The active window is the top-level ancestor of the focused window, or null when nothing has
    // focus.
    CWnd* w = GetFocus();
    while (w && w->m_pParent)
        w = w->m_pParent;
    return w;
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* previous = GetActiveWindow();
    // Focus moves only when it lies outside this window's subtree, so a child that already has
    // focus keeps it.
    if (m_hWnd && previous != this) {
        CWnd* focus = GetFocus();
        bool bInside = false;
        for (CWnd* w = focus; w; w = w->m_pParent)
            bInside |= (w == this);
        if (!bInside)
            SetFocus();
    }
    return previous;
}

BOOL CWnd::SetForegroundWindow()
{
    // Only reports whether the window is live.
    return m_hWnd != nullptr;
}

void CWnd::BringWindowToTop() {}

// Geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    // m_rect is relative to the parent, so each ancestor's origin is added. For example, a child
    // at (10,20) in a top-level window at (100,50) gives (110,70).
    CRect r = m_rect;
    for (const CWnd* p = m_pParent; p; p = p->m_pParent)
        r.OffsetRect(p->m_rect.left, p->m_rect.top);
    *lpRect = r;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    // The client area is the whole window, with its origin moved to 0,0.
    if (lpRect)
        *lpRect = CRect(0, 0, m_rect.Width(), m_rect.Height());
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    // The window rectangle's origin serves as the client origin.
    CRect r;
    GetWindowRect(&r);
    lpPoint->x += r.left;
    lpPoint->y += r.top;
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    CRect r;
    GetWindowRect(&r);
    CRect* p = static_cast<CRect*>(lpRect);
    p->OffsetRect(r.left, r.top);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    CRect r;
    GetWindowRect(&r);
    lpPoint->x -= r.left;
    lpPoint->y -= r.top;
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    CRect r;
    GetWindowRect(&r);
    lpRect->left -= r.left;
    lpRect->right -= r.left;
    lpRect->top -= r.top;
    lpRect->bottom -= r.top;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Keeps the z-order; bRepaint FALSE adds SWP_NOREDRAW to the flags.
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd)
        return FALSE;
    // A move keeps the old size, and a resize keeps the new origin, with negative sizes clamped to
    // 0. For example, window (0,0,100,50) with x=10, y=10, cx=-5, cy=30 becomes (10,10,10,40).
    const CRect old = m_rect;
    if (!(nFlags & SWP_NOMOVE))
        m_rect = CRect(x, y, x + old.Width(), y + old.Height());
    if (!(nFlags & SWP_NOSIZE))
        m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + std::max(cx, 0), m_rect.top + std::max(cy, 0));
    if (!(nFlags & SWP_NOZORDER)) {
        // Only the two topmost markers change the extended style; any other insert-after value
        // leaves it as it was.
        if (pWndInsertAfter == &wndTopMost)
            m_dwExStyle |= WS_EX_TOPMOST;
        else if (pWndInsertAfter == &wndNoTopMost)
            m_dwExStyle &= ~WS_EX_TOPMOST;
    }
    if (nFlags & SWP_SHOWWINDOW)
        m_dwStyle |= WS_VISIBLE;
    if (nFlags & SWP_HIDEWINDOW)
        m_dwStyle &= ~WS_VISIBLE;
    // The backend is notified on every call made on a live window, but OnMove runs only when the
    // origin changed.
    AfxGetBackend()->WindowChanged(*this);
    if (m_rect.left != old.left || m_rect.top != old.top)
        OnMove(m_rect.left, m_rect.top);
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    // The area to centre in is the parent's client area for a child, the owner's window for a
    // visible owner, and otherwise the whole screen.
    CWnd* owner = pAlternateOwner ? pAlternateOwner : (m_pParent ? m_pParent : m_pOwner);
    CRect area;
    const CSize screen = AfxGetBackend()->GetScreenSize();
    if (m_dwStyle & WS_CHILD) {
        m_pParent->GetClientRect(&area);
    } else if (owner && owner->m_hWnd && owner->IsWindowVisible()) {
        owner->GetWindowRect(&area);
    } else {
        area = CRect(0, 0, screen.cx, screen.cy);
    }
    int x = area.left + (area.Width() - m_rect.Width()) / 2;
    int y = area.top + (area.Height() - m_rect.Height()) / 2;
    if (!(m_dwStyle & WS_CHILD)) {  // keep a top-level window on the screen
        // max is applied after min, so left and top win when the window is larger than the screen.
        // For example, an 1000-wide window on an 800-wide screen gets x = max(0, min(x, -200)) =
        // 0.
        x = std::max(0, std::min(x, static_cast<int>(screen.cx) - m_rect.Width()));
        y = std::max(0, std::min(y, static_cast<int>(screen.cy) - m_rect.Height()));
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    (void)bRedraw;
    // nBar indexes the two-entry arrays directly, so any other bar value is ignored.
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return;
    // An unchanged range returns early, so the backend is not notified.
    if (m_nScrollMin[nBar] == nMinPos && m_nScrollMax[nBar] == nMaxPos)
        return;
    m_nScrollMin[nBar] = nMinPos;
    m_nScrollMax[nBar] = nMaxPos;
    if (m_hWnd)
        AfxGetBackend()->WindowChanged(*this);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    const bool bValid = nBar == SB_HORZ || nBar == SB_VERT;
    if (lpMinPos)
        *lpMinPos = bValid ? m_nScrollMin[nBar] : 0;
    if (lpMaxPos)
        *lpMaxPos = bValid ? m_nScrollMax[nBar] : 0;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    (void)bRedraw;
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return 0;
    // The position is not clamped to the range. The old value is returned, and the backend hears
    // only of a real change.
    const int old = m_nScrollPos[nBar];
    if (old != nPos) {
        m_nScrollPos[nBar] = nPos;
        if (m_hWnd)
            AfxGetBackend()->WindowChanged(*this);
    }
    return old;
}

int CWnd::GetScrollPos(int nBar) const
{
    return nBar == SB_HORZ || nBar == SB_VERT ? m_nScrollPos[nBar] : 0;
}

void CWnd::Invalidate(BOOL bErase)
{
    (void)bErase;
    // The redraw count rises even with no handle, but the backend is called only for a live
    // window; the whole window counts as invalid.
    ++m_nRedraws;
    if (m_hWnd)
        AfxGetBackend()->WindowInvalidated(*this);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    (void)lpRect;
    (void)bErase;
    ++m_nRedraws;
    if (m_hWnd)
        AfxGetBackend()->WindowInvalidated(*this);
}

// Does nothing.
void CWnd::UpdateWindow() {}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags)
{
    (void)lpRectUpdate;
    (void)prgnUpdate;
    (void)flags;
    ++m_nRedraws;
    if (m_hWnd)
        AfxGetBackend()->WindowInvalidated(*this);
    return m_hWnd != nullptr;
}

// Relations and dialog items

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Searches only direct children, in list order, and returns the first whose ID matches, so
    // with duplicate IDs the earlier child wins.
    for (CWnd* child : m_children)
        if (child->m_nID == nID)
            return child;
    return nullptr;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    // Goes through SendMessage, so the control's own WindowProc handles the check.
    if (CWnd* w = GetDlgItem(nIDButton))
        w->SendMessage(BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* w = GetDlgItem(nIDButton);
    return w ? static_cast<UINT>(w->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Every child in the range is set: the matching one is checked and the rest are unchecked. An
    // nIDCheckButton outside the range leaves them all unchecked.
    for (CWnd* child : m_children)
        if (child->m_nID >= nIDFirstButton && child->m_nID <= nIDLastButton)
            child->SendMessage(BM_SETCHECK, child->m_nID == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // Returns the lowest checked ID in the range, or 0 when none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing item yields an empty string and 0.
    rString.Empty();
    if (CWnd* w = GetDlgItem(nID))
        w->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    CWnd* w = GetDlgItem(nID);
    if (!w) {
        // A missing item leaves an empty string in any usable buffer.
        if (lpStr && nMaxCount > 0)
            *lpStr = '\0';
        return 0;
    }
    return w->GetWindowText(lpStr, nMaxCount);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    if (lpTrans)
        *lpTrans = FALSE;
    CWnd* w = GetDlgItem(nID);
    if (!w)
        return 0;
    // Blanks and tabs may surround the number. A minus sign is accepted only when bSigned is set,
    // and at least one digit is required.
    const char* p = w->m_strText.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool neg = false;
    if (*p == '-' && bSigned) {
        neg = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
        // Checked after each digit, so v stays below about 4.3e10 and cannot overflow.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p)
        return 0;
    // The signed range runs from -2147483648 to 2147483647. For example, " -12 " signed gives
    // 4294967284 (the bits of -12) with lpTrans TRUE, "-12" unsigned fails at the minus sign, and
    // "2147483648" signed fails.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (lpTrans)
        *lpTrans = TRUE;
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString s;
    // Signed output reinterprets the bits, so 4294967295 is written as "-1".
    if (bSigned)
        s.Format("%d", static_cast<int>(nValue));
    else
        s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}

// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    // Dispatch is immediate, through the virtual WindowProc; a window without a handle answers 0.
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return FALSE;
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // The backend queues the message, and AfxPumpMessage later looks up its target from msg.hwnd.
    AfxGetBackend()->PostMessage(msg);
    return TRUE;
}

void CWnd::NotifyParent(WORD wNotifyCode)
{
    if (m_pParent)
        m_pParent->SendMessage(WM_COMMAND, MAKEWPARAM(m_nID, wNotifyCode), reinterpret_cast<LPARAM>(m_hWnd));
}

CWnd* CWnd::SetCapture()
{
    // Called on a window without a handle, this clears the capture instead.
    return AfxGetBackend()->SetCapture(m_hWnd ? this : nullptr);
}

CWnd* CWnd::GetCapture()
{
    return AfxGetBackend()->GetCapture();
}

BOOL ReleaseCapture()
{
    // Clears the capture whichever window holds it.
    AfxGetBackend()->SetCapture(nullptr);
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // With no caption given, the application name is used.
    CString caption = lpszCaption ? CString(lpszCaption) : CString(AfxGetAppName());
    return AfxGetBackend()->DoMessageBox(this, lpszText ? lpszText : "", caption, nType, 0);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    AfxGetBackend()->WinHelp(this, dwData, nCmd);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    return FALSE;
}

BOOL CWnd::OnHelpInfo(HELPINFO* pHelpInfo)
{
    (void)pHelpInfo;
    return FALSE;
}

void CWnd::OnClose()
{
    // By default, closing destroys the window.
    DestroyWindow();
}

void CWnd::OnPaint(CDC* pDC)
{
    (void)pDC;
}

void CWnd::OnMove(int x, int y)
{
    (void)x;
    (void)y;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

void CWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    return FALSE;
}

void CWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nChar;
    (void)nRepCnt;
    (void)nFlags;
    // The key is handed on to Default.
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    // The control itself is asked first through OnChildNotify, and its result is taken as the
    // brush. Otherwise no brush is returned.
    if (pWnd && pWnd != this && pWnd->OnChildNotify(WM_CTLCOLOR, reinterpret_cast<WPARAM>(pDC), nCtlColor, &result))
        return reinterpret_cast<HBRUSH>(result);
    return nullptr;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)message;
    (void)wParam;
    (void)lParam;
    (void)pResult;
    return FALSE;
}

HBRUSH AfxGetControlColors(CWnd* pControl, CDC& rDC)
{
    if (!pControl || !pControl->m_hWnd)
        return nullptr;
    CWnd* parent = pControl->GetParent();
    if (!parent)
        return nullptr;
    // The DC goes in wParam and the control's handle in lParam. The parent's WindowProc picks the
    // colour kind from the control's class name.
    return reinterpret_cast<HBRUSH>(
        parent->SendMessage(WM_CTLCOLOR, reinterpret_cast<WPARAM>(&rDC), reinterpret_cast<LPARAM>(pControl->m_hWnd)));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Reflection: the control that notifies may handle it itself.
        if (CWnd* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && IsWindow(child->m_hWnd) &&
                                                                      child->m_pParent == this) {
            LRESULT result = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
                return result;
        }
        return OnCommand(wParam, lParam);
    case WM_CTLCOLOR: {
        CWnd* ctl = FromHandle(reinterpret_cast<HWND>(lParam));
        UINT kind = CTLCOLOR_DLG;
        if (ctl && ctl != this) {
            const CString cls = ctl->GetClassName();
            // "Edit", "ListBox" and "Button" map to their own kinds and every other class maps to
            // static. A null sender, or this window itself, keeps the dialog kind.
            kind = cls == "Edit" ? CTLCOLOR_EDIT : cls == "ListBox" ? CTLCOLOR_LISTBOX : cls == "Button" ? CTLCOLOR_BTN
                                                                                                      : CTLCOLOR_STATIC;
        }
        return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<CDC*>(wParam), ctl, kind));
    }
    case WM_MOUSEMOVE:
        // Each coordinate is a signed 16-bit half, so negative positions survive; for example,
        // 0xFFFF becomes -1.
        OnMouseMove(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFONT:
        SetFont(reinterpret_cast<CFont*>(wParam), static_cast<BOOL>(lParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetFont());
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_HELP:
        return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_MOVE:
        OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        // TRUE is returned even when a drop-down combo ignored the text.
        return TRUE;
    case WM_GETTEXT:
        // wParam is the buffer size and lParam the buffer.
        return GetWindowText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    default:
        break;
    }
    // Control messages are routed by the object's dynamic type, after the common messages above.
    // Any message left unhandled returns 0.
    if (auto* button = dynamic_cast<CButton*>(this)) {
        switch (message) {
        case BM_GETCHECK: return button->GetCheck();
        case BM_SETCHECK: button->SetCheck(static_cast<int>(wParam)); return 0;
        case BM_CLICK:
        // A left-button release on a button acts as a click.
        case WM_LBUTTONUP: button->Click(); return 0;
        default: break;
        }
    } else if (auto* edit = dynamic_cast<CEdit*>(this)) {
        switch (message) {
        case EM_SETSEL: edit->SetSel(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case EM_LIMITTEXT: edit->LimitText(static_cast<int>(wParam)); return 0;
        default: break;
        }
    } else if (auto* list = dynamic_cast<CListBox*>(this)) {
        switch (message) {
        case LB_ADDSTRING: return list->AddString(reinterpret_cast<LPCTSTR>(lParam));
        case LB_RESETCONTENT: list->ResetContent(); return 0;
        case LB_SETCURSEL: return list->SetCurSel(static_cast<int>(wParam));
        case LB_GETCURSEL: return list->GetCurSel();
        case LB_GETCOUNT: return list->GetCount();
        default: break;
        }
    } else if (auto* combo = dynamic_cast<CComboBox*>(this)) {
        switch (message) {
        case CB_ADDSTRING: return combo->AddString(reinterpret_cast<LPCTSTR>(lParam));
        case CB_RESETCONTENT: combo->ResetContent(); return 0;
        case CB_SETCURSEL: return combo->SetCurSel(static_cast<int>(wParam));
        case CB_GETCURSEL: return combo->GetCurSel();
        case CB_GETCOUNT: return combo->GetCount();
        case CB_SETEXTENDEDUI: return combo->SetExtendedUI(static_cast<BOOL>(wParam));
        case CB_GETEXTENDEDUI: return combo->GetExtendedUI();
        default: break;
        }
    } else if (auto* bar = dynamic_cast<CProgressCtrl*>(this)) {
        switch (message) {
        case PBM_SETRANGE: {
            // The old range is read before it is replaced and returned packed into one value. The
            // new limits are the signed 16-bit halves of lParam.
            const int lo = m_nLower, hi = m_nUpper;
            bar->SetRange32(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return MAKELPARAM(lo, hi);
        }
        case PBM_SETRANGE32: bar->SetRange32(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case PBM_SETPOS: return bar->SetPos(static_cast<int>(wParam));
        case PBM_DELTAPOS: return bar->OffsetPos(static_cast<int>(wParam));
        case PBM_SETSTEP: return bar->SetStep(static_cast<int>(wParam));
        case PBM_STEPIT: return bar->StepIt();
        case PBM_GETPOS: return bar->GetPos();
        default: break;
        }
    }
    return 0;
}

// Pumping

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    MSG scratch;
    // The scratch message lets a caller pass null just to test the queue.
    return AfxGetBackend()->PeekMessage(lpMsg ? lpMsg : &scratch, hWnd, wMsgFilterMin, wMsgFilterMax,
                                        (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL AfxPumpMessage()
{
    // Handles at most one message per call. It returns TRUE when the queue is empty and FALSE only
    // for WM_QUIT.
    MSG msg;
    if (!AfxGetBackend()->PeekMessage(&msg, nullptr, 0, 0, TRUE))
        return TRUE;
    if (msg.message == WM_QUIT)
        return FALSE;
    CWnd* target = CWnd::FromHandle(msg.hwnd);
    // A message whose hwnd maps to no window is dropped.
    if (!target)
        return TRUE;  // thread messages have no handler here
    // PreTranslateMessage is tried from the target up through each ancestor, and the first TRUE
    // consumes the message.
    for (CWnd* w = target; w; w = w->GetParent())
        if (w->PreTranslateMessage(&msg))
            return TRUE;
    // The dialog manager's keys: Escape cancels a dialog, Enter presses its default button.
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
        CWnd* top = target;
        while (top->GetParent())
            top = top->GetParent();
        // Only a top-level CDialog gets these keys. Enter clicks the ID in the low word of
        // GetDefID; otherwise the key goes to the target as usual.
        if (auto* dlg = dynamic_cast<CDialog*>(top)) {
            const int id = msg.wParam == VK_ESCAPE ? IDCANCEL : static_cast<int>(LOWORD(dlg->GetDefID()));
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return TRUE;
        }
    }
    target->WindowProc(msg.message, msg.wParam, msg.lParam);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    MSG msg{};
    msg.message = WM_QUIT;
    // The exit code travels in wParam, and the null hwnd leaves the message with no window target.
    msg.wParam = static_cast<WPARAM>(nExitCode);
    AfxGetBackend()->PostMessage(msg);
}

BOOL IsWindow(HWND hWnd)
{
    // Answers from the live set alone, without reading through the handle.
    return hWnd != nullptr && LiveWindows().count(hWnd) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    (void)nClassStyle;
    (void)hCursor;
    (void)hbrBackground;
    (void)hIcon;
    // The same class name is returned whatever the arguments.
    return "AfxWnd";
}
