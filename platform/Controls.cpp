// The standard controls over CWnd's state.
#include "platform/Controls.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/Backend.h"

namespace {

// Case-blind comparison as the list controls sort and search.
int CompareNoCase(const CString& a, LPCTSTR b)
{
    // A null text compares as the empty string, so it sorts before any non-empty item and equals
    // only an empty one.
    return strcasecmp(a.GetString(), b ? b : "");
}

bool StartsWithNoCase(const CString& text, LPCTSTR prefix)
{
    // A null or empty prefix gives n = 0, and strncasecmp over 0 characters returns 0, so it
    // matches every item.
    const size_t n = prefix ? std::strlen(prefix) : 0;
    return static_cast<size_t>(text.GetLength()) >= n && strncasecmp(text.GetString(), prefix ? prefix : "", n) == 0;
}

}  // namespace

// Shared list logic for list and combo boxes, kept as free functions over the
// item vector so both classes behave alike.
namespace {

// Assumes the items are already in case-blind order, as AddString keeps them under the sort style;
// upper_bound then finds the spot by binary search.
template <typename Items>
int SortedPosition(const Items& items, LPCTSTR text)
{
    // After the last item that is not greater: equal texts keep their order.
    auto it = std::upper_bound(items.begin(), items.end(), text, [](LPCTSTR t, const auto& item) {
        // upper_bound calls the comparator as (value, item), so true means the item is greater
        // than the new text. With items "a", "b", "b", "c", adding "B" lands at 3, after both "b".
        return CompareNoCase(item.strText, t) > 0;
    });
    return static_cast<int>(it - items.begin());
}

template <typename Items>
int FindPrefix(const Items& items, int nStartAfter, LPCTSTR text, bool bExact)
{
    const int n = static_cast<int>(items.size());
    if (n == 0)
        return -1;
    // The search begins just after nStartAfter and wraps around; -1 or an out-of-range start
    // begins at 0. With 4 items and nStartAfter 2 it visits 3, 0, 1, 2, so each item is tried once
    // and the start item last.
    int start = (nStartAfter < 0 || nStartAfter >= n) ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const CString& t = items[static_cast<size_t>(i)].strText;
        // Both modes ignore case: exact compares whole texts, the other only checks the start.
        if (bExact ? CompareNoCase(t, text) == 0 : StartsWithNoCase(t, text))
            return i;
    }
    return -1;
}

// The item operations below answer -1 (LB_ERR, CB_ERR) for a bad index and
// keep the selection on the same item when others come or go.
static_assert(LB_ERR == -1 && CB_ERR == -1);

template <typename Items>
bool InRange(const Items& items, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(items.size());
}

// nIndex -1 appends; answers the new item's index.
template <typename Items>
int InsertItem(Items& items, int& nCurSel, int nIndex, LPCTSTR text)
{
    // Only -1 means append; any other negative index, or one past the end, fails without touching
    // the selection.
    const int n = static_cast<int>(items.size());
    if (nIndex == -1)
        nIndex = n;
    if (nIndex < 0 || nIndex > n)
        return -1;
    // New items start with item data 0.
    items.insert(items.begin() + nIndex, typename Items::value_type{text ? text : "", 0});
    // Keeps the same item selected: with selection 2, inserting at 1 moves it to 3. An empty
    // selection (-1) is never shifted, since nIndex is at least 0 here.
    if (nCurSel >= nIndex)
        ++nCurSel;
    return nIndex;
}

// Answers the number of items left; deleting the selected item clears the
// selection.
template <typename Items>
int DeleteItem(Items& items, int& nCurSel, UINT nIndex)
{
    // nIndex is unsigned, so -1 arrives as a huge value and fails this check.
    if (nIndex >= static_cast<UINT>(items.size()))
        return -1;
    items.erase(items.begin() + nIndex);
    const int i = static_cast<int>(nIndex);
    // Deleting an item before the selection shifts it down by one: with selection 3, deleting 1
    // gives 2.
    if (nCurSel == i)
        nCurSel = -1;
    else if (nCurSel > i)
        --nCurSel;
    return static_cast<int>(items.size());
}

template <typename Items>
int ItemText(const Items& items, int nIndex, CString& rString)
{
    if (!InRange(items, nIndex)) {
        // The string is cleared on a bad index, so callers never see stale text.
        rString.Empty();
        return -1;
    }
    rString = items[static_cast<size_t>(nIndex)].strText;
    return rString.GetLength();
}

template <typename Items>
int ItemText(const Items& items, int nIndex, LPTSTR lpszBuffer)
{
    if (!InRange(items, nIndex) || !lpszBuffer)
        return -1;
    const CString& s = items[static_cast<size_t>(nIndex)].strText;
    // Copies the text and its terminator, so the caller's buffer must hold GetTextLen + 1
    // characters.
    std::memcpy(lpszBuffer, s.GetString(), static_cast<size_t>(s.GetLength()) + 1);
    return s.GetLength();
}

template <typename Items>
int ItemTextLength(const Items& items, int nIndex)
{
    return InRange(items, nIndex) ? items[static_cast<size_t>(nIndex)].strText.GetLength() : -1;
}

template <typename Items>
DWORD_PTR ItemData(const Items& items, int nIndex)
{
    // A bad index answers all bits set, the cast of -1, which callers cannot tell apart from
    // stored data of that value.
    return InRange(items, nIndex) ? items[static_cast<size_t>(nIndex)].dwData : static_cast<DWORD_PTR>(-1);
}

template <typename Items>
int SetItemDataAt(Items& items, int nIndex, DWORD_PTR dwItemData)
{
    if (!InRange(items, nIndex))
        return -1;
    items[static_cast<size_t>(nIndex)].dwData = dwItemData;
    return 0;
}

}  // namespace

// CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // WS_CHILD is always added, whatever style the caller passes.
    return CreateState(0, "Button", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

void CButton::SetCheck(int nCheck)
{
    // The highest state each kind of button has; larger values (negative
    // ones included, the state being unsigned) become that state.
    UINT nMax = BST_UNCHECKED;
    // Push buttons, group boxes and other kinds keep nMax at BST_UNCHECKED, so their state always
    // stays 0.
    switch (GetButtonStyle()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: nMax = BST_CHECKED; break;
    case BS_3STATE:
    case BS_AUTO3STATE: nMax = BST_INDETERMINATE; break;
    default: break;
    }
    // Casting to unsigned first makes -1 huge, so it clamps to nMax: SetCheck(-1) on a three-state
    // box gives BST_INDETERMINATE.
    m_nCheck = static_cast<int>(std::min(static_cast<UINT>(nCheck), nMax));
    AfxGetBackend()->WindowChanged(*this);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    (void)bRedraw;
    // Only the button-type bits are replaced; the other style bits stay. bRedraw is ignored and
    // the back end is not told.
    m_dwStyle = (m_dwStyle & ~BS_TYPEMASK) | (nStyle & BS_TYPEMASK);
}

void CButton::Click()
{
    // A disabled button neither changes state nor notifies its parent.
    if (!IsWindowEnabled())
        return;
    switch (GetButtonStyle()) {
    case BS_AUTOCHECKBOX:
        SetCheck(m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate, and back to unchecked.
        SetCheck((m_nCheck + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        if (m_pParent) {
            // The group: back to the nearest control with WS_GROUP, on to the next one.
            const auto& sib = m_pParent->GetChildren();
            auto self = std::find(sib.begin(), sib.end(), this);
            auto first = self;
            // The scan back stops on the first control that has WS_GROUP, which may be this
            // button, or at the first child.
            while (first != sib.begin() && !((*first)->GetStyle() & WS_GROUP))
                --first;
            // The group ends before the next control with WS_GROUP. With children A(WS_GROUP), B,
            // C, D(WS_GROUP), clicking C clears A and B and leaves D alone.
            auto last = self + 1;
            while (last != sib.end() && !((*last)->GetStyle() & WS_GROUP))
                ++last;
            for (auto it = first; it != last; ++it)
                if (auto* b = dynamic_cast<CButton*>(*it); b && b != this &&
                                                              (b->GetButtonStyle() == BS_AUTORADIOBUTTON || b->GetButtonStyle() == BS_RADIOBUTTON))
                    b->SetCheck(BST_UNCHECKED);
        }
        SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
    // Group boxes never take focus; every other kind does, then BN_CLICKED goes to the parent even
    // if the state did not change.
    if (GetButtonStyle() != BS_GROUPBOX)
        SetFocus();
    NotifyParent(BN_CLICKED);
}

// CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateState(0, "Static", lpszText, dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

// CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateState(0, "Edit", "", dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    (void)bNoScroll;
    const int len = m_strText.GetLength();
    // A negative start collapses the selection to its end, leaving the caret where it was.
    if (nStartChar < 0) {  // no selection, caret kept
        m_nSelStart = m_nSelEnd;
        return;
    }
    // A negative end, or one past the text, means the end of the text. With "hello", SetSel(2, -1)
    // selects 2..5 and SetSel(4, 1) selects 1..4, since the bounds are ordered. The back end is
    // not told.
    if (nEndChar < 0 || nEndChar > len)
        nEndChar = len;
    nStartChar = std::min(nStartChar, len);
    m_nSelStart = std::min(nStartChar, nEndChar);
    m_nSelEnd = std::max(nStartChar, nEndChar);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    const int len = m_strText.GetLength();
    // The stored selection can outlive text that has since shrunk, so it is clamped on read.
    nStartChar = std::min(m_nSelStart, len);
    nEndChar = std::min(m_nSelEnd, len);
}

void CEdit::LimitText(int nChars)
{
    // Zero and negative limits are both stored as 0.
    m_nLimitText = nChars > 0 ? static_cast<UINT>(nChars) : 0;
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    (void)bCanUndo;
    int s, e;
    GetSel(s, e);
    const CString insert = lpszNewText ? lpszNewText : "";
    // With "hello", selection 1..3 and new text "XY", the result is "hXYlo" with the caret at 3.
    // An empty selection is a plain insertion at the caret.
    m_strText = m_strText.Left(s) + insert + m_strText.Mid(e);
    m_nSelStart = m_nSelEnd = s + insert.GetLength();
    AfxGetBackend()->WindowChanged(*this);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    // Only the style bit changes; the answer is always TRUE and the back end is not told.
    if (bReadOnly)
        m_dwStyle |= ES_READONLY;
    else
        m_dwStyle &= ~ES_READONLY;
    return TRUE;
}

int CEdit::GetLineCount() const
{
    if (!(m_dwStyle & ES_MULTILINE))
        return 1;
    // Counts '\n' only, so "a\nb\n" has 3 lines, the last one empty.
    return 1 + static_cast<int>(std::count(m_strText.GetString(), m_strText.GetString() + m_strText.GetLength(), '\n'));
}

// CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateState(0, "ListBox", "", dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

int CListBox::SetCurSel(int nSelect)
{
    // Clearing the selection still answers LB_ERR, since that equals -1, and the back end is told.
    if (nSelect == -1) {
        m_nCurSel = -1;
        AfxGetBackend()->WindowChanged(*this);
        return LB_ERR;
    }
    // Any other bad index leaves the selection as it was, unlike the combo box, which clears it.
    if (nSelect < -1 || nSelect >= GetCount())
        return LB_ERR;
    m_nCurSel = nSelect;
    AfxGetBackend()->WindowChanged(*this);
    return nSelect;
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    // Without LBS_SORT the item is appended, so InsertString can break the order that later sorted
    // adds rely on.
    const int pos = (m_dwStyle & LBS_SORT) ? SortedPosition(m_items, lpszItem) : GetCount();
    return InsertString(pos, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    const int i = InsertItem(m_items, m_nCurSel, nIndex, lpszItem);
    // The back end hears of the change only when it succeeded.
    if (i != LB_ERR)
        AfxGetBackend()->WindowChanged(*this);
    return i;
}

int CListBox::DeleteString(UINT nIndex)
{
    const int nLeft = DeleteItem(m_items, m_nCurSel, nIndex);
    if (nLeft != LB_ERR)
        AfxGetBackend()->WindowChanged(*this);
    return nLeft;
}

void CListBox::ResetContent()
{
    // Emptying the list also clears the selection.
    m_items.clear();
    m_nCurSel = -1;
    AfxGetBackend()->WindowChanged(*this);
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    return ItemText(m_items, nIndex, rString);
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return ItemText(m_items, nIndex, lpszBuffer);
}

int CListBox::GetTextLen(int nIndex) const
{
    return ItemTextLength(m_items, nIndex);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return ItemData(m_items, nIndex);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SetItemDataAt(m_items, nIndex, dwItemData);
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    // Prefix match from just after nStartAfter, wrapping around; see FindPrefix.
    return FindPrefix(m_items, nStartAfter, lpszItem, false);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return FindPrefix(m_items, nIndexStart, lpszFind, true);
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    // SelectString matches by prefix, not whole text, and leaves the selection alone when nothing
    // matches.
    const int i = FindString(nStartAfter, lpszItem);
    return i < 0 ? LB_ERR : SetCurSel(i);
}

// CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateState(0, "ComboBox", "", dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

int CComboBox::SetCurSel(int nSelect)
{
    // Any bad index, -1 included, clears both the selection and the edit text and answers CB_ERR.
    if (nSelect < 0 || nSelect >= GetCount()) {
        m_nCurSel = -1;
        m_strText.Empty();
        AfxGetBackend()->WindowChanged(*this);
        return CB_ERR;
    }
    m_nCurSel = nSelect;
    // A selection in range copies that item's text into the edit field.
    m_strText = m_items[static_cast<size_t>(nSelect)].strText;
    AfxGetBackend()->WindowChanged(*this);
    return nSelect;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    // Sorted insertion follows the list box's rule, by CBS_SORT here.
    const int pos = (m_dwStyle & CBS_SORT) ? SortedPosition(m_items, lpszString) : GetCount();
    return InsertString(pos, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    const int i = InsertItem(m_items, m_nCurSel, nIndex, lpszString);
    if (i != CB_ERR)
        AfxGetBackend()->WindowChanged(*this);
    return i;
}

int CComboBox::DeleteString(UINT nIndex)
{
    const int nLeft = DeleteItem(m_items, m_nCurSel, nIndex);
    if (nLeft != CB_ERR)
        AfxGetBackend()->WindowChanged(*this);
    return nLeft;
}

void CComboBox::ResetContent()
{
    // The edit text is cleared along with the items and the selection.
    m_items.clear();
    m_nCurSel = -1;
    m_strText.Empty();
    AfxGetBackend()->WindowChanged(*this);
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    return ItemText(m_items, nIndex, rString);
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return ItemText(m_items, nIndex, lpszText);
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return ItemTextLength(m_items, nIndex);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return ItemData(m_items, nIndex);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SetItemDataAt(m_items, nIndex, dwItemData);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return FindPrefix(m_items, nStartAfter, lpszString, false);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return FindPrefix(m_items, nIndexStart, lpszFind, true);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    // Prefix matching, as in the list box; on a match SetCurSel also copies the item text into the
    // edit field.
    const int i = FindString(nStartAfter, lpszString);
    return i < 0 ? CB_ERR : SetCurSel(i);
}

int CComboBox::SetExtendedUI(BOOL bExtended)
{
    // Any non-zero value is stored as TRUE.
    m_bExtendedUI = bExtended ? TRUE : FALSE;
    return 0;
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    // A combo box whose kind bits equal CBS_DROPDOWNLIST refuses the limit and keeps its old one.
    if ((m_dwStyle & 0x3) == CBS_DROPDOWNLIST)
        return FALSE;
    m_nLimitText = nMaxChars > 0 ? static_cast<UINT>(nMaxChars) : 0;
    return TRUE;
}

// CProgressCtrl

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateState(0, "msctls_progress32", "", dwStyle | WS_CHILD, rect, pParentWnd, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    // The position is clamped to the new range whichever bound is larger: a position of 50 with
    // range (20, 0) or (0, 20) becomes 20.
    m_nPos = std::max(std::min(m_nPos, std::max(nLower, nUpper)), std::min(nLower, nUpper));
    AfxGetBackend()->WindowChanged(*this);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CProgressCtrl::SetPos(int nPos)
{
    const int old = m_nPos;
    // The previous position is answered; the back end is told only if the clamped value differs.
    m_nPos = std::max(std::min(nPos, std::max(m_nLower, m_nUpper)), std::min(m_nLower, m_nUpper));
    if (old != m_nPos)
        AfxGetBackend()->WindowChanged(*this);
    return old;
}

int CProgressCtrl::OffsetPos(int nPos)
{
    // The sum is taken in long long and saturated to the int range before SetPos clamps it, so a
    // large offset cannot overflow.
    const long long target = static_cast<long long>(m_nPos) + nPos;
    return SetPos(static_cast<int>(std::max<long long>(std::min<long long>(target, INT32_MAX), INT32_MIN)));
}

int CProgressCtrl::SetStep(int nStep)
{
    const int old = m_nStep;
    m_nStep = nStep;
    return old;
}

int CProgressCtrl::StepIt()
{
    const int old = m_nPos;
    long long next = static_cast<long long>(m_nPos) + m_nStep;
    // Stepping wraps instead of clamping: range 0..100, step 10, position 95 gives 105, above 100,
    // so the position becomes 0. Past the lower bound it jumps to the upper one.
    if (next > m_nUpper)
        next = m_nLower;
    else if (next < m_nLower)
        next = m_nUpper;
    m_nPos = static_cast<int>(next);
    AfxGetBackend()->WindowChanged(*this);
    return old;
}

int CComboBox::SetTopIndex(int nIndex)
{
    // A bad index leaves the top index unchanged.
    if (nIndex < 0 || nIndex >= GetCount())
        return CB_ERR;
    m_nTopIndex = nIndex;
    AfxGetBackend()->WindowChanged(*this);
    return 0;
}

// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Made as a popup rather than a child: the parent slot is null, and pParentWnd goes only in
    // the following argument.
    return CreateState(0, "tooltips_class32", "", dwStyle | WS_POPUP, CRect(), nullptr, pParentWnd, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    (void)lpRectTool;
    if (!pWnd)
        return FALSE;
    // Dropping any tool with the same window and id first keeps one entry per pair, so AddTool
    // also replaces text. The rectangle is ignored.
    DelTool(pWnd, nIDTool);
    m_tools.push_back(Tool{pWnd, nIDTool, lpszText ? lpszText : ""});
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [&](const Tool& t) { return t.pWnd == pWnd && t.nID == nIDTool; }),
                  m_tools.end());
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    // Sets the text only for an existing entry; an unknown window and id pair is not added.
    for (Tool& t : m_tools)
        if (t.pWnd == pWnd && t.nID == nIDTool)
            t.strText = lpszText ? lpszText : "";
}

CString CToolTipCtrl::GetToolText(CWnd* pWnd, UINT_PTR nIDTool) const
{
    for (const Tool& t : m_tools)
        if (t.pWnd == pWnd && t.nID == nIDTool)
            return t.strText;
    // A window and id pair that has no tool answers an empty string.
    return CString();
}
