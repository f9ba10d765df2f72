// CDialog: template-built dialogs, the modal run and the standard buttons.
#include "platform/Dialog.h"

#include <stdexcept>
#include <string>

#include "platform/Backend.h"
#include "platform/Exceptions.h"
#include "platform/Resources.h"

namespace {

// Dialog units to pixels with the dialog's base units (from the back end:
// the headless font measures kCharWidth by kLineHeight per character).
CRect DluToPixels(const CRect& r, CSize base)
{
    // There are four horizontal units per base width and eight vertical units per base height, and
    // integer division truncates. With base units 8 by 16, a left of 10 becomes 20 pixels and a
    // top of 10 becomes 20.
    auto x = [base](LONG v) { return static_cast<int>(v * base.cx / 4); };
    auto y = [base](LONG v) { return static_cast<int>(v * base.cy / 8); };
    return CRect(x(r.left), y(r.top), x(r.right), y(r.bottom));
}

// Chooses the control class from the template's class name; any name not listed gives a plain
// CWnd.
std::unique_ptr<CWnd> MakeControl(const CString& cls)
{
    if (cls == "Button")
        return std::make_unique<CButton>();
    if (cls == "Edit")
        return std::make_unique<CEdit>();
    if (cls == "Static")
        return std::make_unique<CStatic>();
    if (cls == "ListBox")
        return std::make_unique<CListBox>();
    if (cls == "ComboBox")
        return std::make_unique<CComboBox>();
    if (cls == "msctls_progress32")
        return std::make_unique<CProgressCtrl>();
    return std::make_unique<CWnd>();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog() = default;

// The template id is kept in m_nIDHelp, which GetDialogTemplate uses to find the template.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_strTemplateName(lpszTemplateName ? lpszTemplateName : "")
{
}

CDialog::~CDialog()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

const CDialogTemplate* CDialog::GetDialogTemplate() const
{
    // An explicit m_pTemplate wins; otherwise the template is looked up by id when no name is set,
    // and by name when one is.
    return m_pTemplate                     ? m_pTemplate
           : m_strTemplateName.IsEmpty() ? AfxFindDialogTemplate(m_nIDHelp)
                                         : AfxFindDialogTemplate(m_strTemplateName);
}

BOOL CDialog::CreateFromTemplate(CWnd* pParent)
{
    const CDialogTemplate* tmpl = GetDialogTemplate();
    if (!tmpl)
        return FALSE;
    m_sizeBaseUnits = AfxGetBackend()->GetDialogBaseUnits(tmpl->strFaceName, tmpl->nPointSize);
    // Non-positive base units from the back end fall back to the headless font's cell size.
    if (m_sizeBaseUnits.cx <= 0 || m_sizeBaseUnits.cy <= 0)
        m_sizeBaseUnits = CSize(CDC::kCharWidth, CDC::kLineHeight);
    CRect rect = DluToPixels(tmpl->rect, m_sizeBaseUnits);
    // The window is created hidden whatever the template says; DoModal and Create decide when to
    // show it.
    if (!CreateState(tmpl->dwExStyle, "#32770", tmpl->strCaption, tmpl->dwStyle & ~WS_VISIBLE, rect, nullptr, pParent,
                     0))
        return FALSE;
    m_nDefID = IDOK;
    for (const CDlgItemTemplate& item : tmpl->items) {
        std::unique_ptr<CWnd> ctl = MakeControl(item.strClass);
        CWnd* raw = ctl.get();
        AdoptChild(std::move(ctl));
        raw->CreateState(item.dwExStyle, item.strClass, item.strText, item.dwStyle | WS_CHILD, DluToPixels(item.rect, m_sizeBaseUnits),
                         this, this, static_cast<UINT>(item.nID));
        // When several buttons are default push buttons, the last one in the template wins; with
        // none, IDOK stays.
        if (item.strClass == "Button" && (item.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            m_nDefID = static_cast<UINT>(item.nID);
    }
    if (tmpl->dwStyle & 0x800 /* DS_CENTER */)
        CenterWindow();
    return TRUE;
}

// Returns -1 if the window already exists or cannot be built. Otherwise it returns the result
// given to EndDialog, or -1 if none was given.
INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    if (!CreateFromTemplate(m_pParentWnd))
        return -1;
    CBackend* backend = AfxGetBackend();
    CWnd* previousFocus = backend->GetFocus();
    const BOOL bParentWasEnabled = m_pParentWnd && m_pParentWnd->m_hWnd && m_pParentWnd->IsWindowEnabled();
    if (bParentWasEnabled)
        m_pParentWnd->EnableWindow(FALSE);
    m_bContinueModal = TRUE;
    m_nModalResult = -1;
    BOOL bShown = FALSE;
    // Runs on both normal and exceptional exits. The parent is re-enabled only if this call
    // disabled it and it still exists. Focus returns to the earlier window only if nothing has
    // focus and that window still exists.
    auto finish = [&]() {
        m_bContinueModal = FALSE;
        if (bParentWasEnabled && m_pParentWnd->m_hWnd)
            m_pParentWnd->EnableWindow(TRUE);
        if (m_hWnd)
            DestroyWindow();
        if (previousFocus && backend->GetFocus() == nullptr && IsWindow(previousFocus->m_hWnd))
            backend->SetFocus(previousFocus);
    };
    try {
        // An OnInitDialog that returns FALSE keeps its own focus choice, so the first enabled,
        // visible tab stop is focused only on TRUE.
        if (OnInitDialog() && m_bContinueModal) {
            // Focus on the first enabled, visible tab stop.
            for (CWnd* child : GetChildren())
                if ((child->GetStyle() & WS_TABSTOP) && child->IsWindowEnabled() && (child->GetStyle() & WS_VISIBLE)) {
                    GotoDlgCtrl(child);
                    break;
                }
        }
        // An EndDialog call from OnInitDialog, or later from OnMove, stops the dialog before it is
        // shown or run.
        if (m_bContinueModal) {
            ShowWindow(SW_SHOW);
            bShown = TRUE;
            OnMove(m_rect.left, m_rect.top);
            if (m_bContinueModal)
                backend->RunModalDialog(*this);
        }
    } catch (...) {
        // On this path ModalDialogEnded is not called, and the exception passes on after cleanup.
        finish();
        throw;
    }
    finish();
    backend->ModalDialogEnded(*this, bShown, m_nModalResult);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // The result is stored either way. A modal dialog leaves its run once the flag is cleared,
    // while a modeless one is only hidden, not destroyed.
    m_nModalResult = nResult;
    if (m_bContinueModal)
        m_bContinueModal = FALSE;
    else if (m_hWnd)
        ShowWindow(SW_HIDE);  // a modeless dialog just hides
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    m_strTemplateName.Empty();
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(pParentWnd))
        return FALSE;
    // WS_VISIBLE is read from the template again because CreateFromTemplate cleared it on the
    // window.
    const bool bVisible = (AfxFindDialogTemplate(nIDTemplate)->dwStyle & WS_VISIBLE) != 0;
    OnInitDialog();
    if (bVisible && m_hWnd)
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_strTemplateName = lpszTemplateName ? lpszTemplateName : "";
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(pParentWnd))
        return FALSE;
    const bool bVisible = (AfxFindDialogTemplate(m_strTemplateName)->dwStyle & WS_VISIBLE) != 0;
    OnInitDialog();
    if (bVisible && m_hWnd)
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::OnInitDialog()
{
    // A failed load of member values into the controls ends the dialog with -1.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // Invalid input keeps the dialog open, and Fail has already focused the offending control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    OnCancel();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // Only CUserException is caught. A logic_error from a missing control passes on, and
        // DoModal cleans up before rethrowing it.
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;  // the user has been told already
    }
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Only clicks are handled, and only for IDOK and IDCANCEL; anything else returns FALSE.
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!pWndCtrl)
        return;
    pWndCtrl->SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl))
        edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() const
{
    const auto& kids = GetChildren();
    if (kids.empty())
        return;
    CWnd* focus = GetFocus();
    // The search starts just after the focused child, or at the first child if focus is elsewhere,
    // and wraps, so the focused child is tried last. With three children and focus on the last,
    // the order is 0, 1, 2.
    size_t start = 0;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < kids.size(); ++k) {
        CWnd* w = kids[(start + k) % kids.size()];
        if ((w->GetStyle() & WS_TABSTOP) && w->IsWindowEnabled() && w->IsWindowVisible()) {
            const_cast<CDialog*>(this)->GotoDlgCtrl(w);
            return;
        }
    }
}

void CDialog::PrevDlgCtrl() const
{
    const auto& kids = GetChildren();
    if (kids.empty())
        return;
    CWnd* focus = GetFocus();
    // The search walks backwards from the child before the focused one. Without a focused child,
    // start is the count, so three children are tried in the order 2, 1, 0.
    size_t start = kids.size();
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == focus)
            start = i;
    for (size_t k = 1; k <= kids.size(); ++k) {
        CWnd* w = kids[(start + kids.size() - k) % kids.size()];
        if ((w->GetStyle() & WS_TABSTOP) && w->IsWindowEnabled() && w->IsWindowVisible()) {
            const_cast<CDialog*>(this)->GotoDlgCtrl(w);
            return;
        }
    }
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    // Uses the base units set when the dialog was created.
    if (lpRect)
        *lpRect = DluToPixels(CRect(*lpRect), m_sizeBaseUnits);
}
