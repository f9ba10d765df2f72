// Choice of the back end, and the steps of dialog scripts.
#include "platform/Backend.h"

#include "platform/App.h"
#include "platform/CommonDialogs.h"
#include "platform/MessageBox.h"

#include <chrono>

namespace {

// The innermost ScopedBackend's back end, if any.
CBackend*& ScopedSlot()
{
    // One slot for the whole process, not per thread; each ScopedBackend saves the old value and
    // restores it, so nested scopes unwind in reverse.
    static CBackend* slot = nullptr;
    return slot;
}

}  // namespace

BOOL CBackend::PumpDue()
{
    // The counter is tested before it is incremented, so the clock is read only on calls 1, 1025,
    // 2049 and so on.
    if ((m_nPumpCalls++ & 1023u) != 0)
        return FALSE;
    const long long nNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
    // The first call is always due; later checks are due only 10 ms or more after the last due
    // one, so a check 5 ms on answers FALSE and waits another 1024 calls.
    if (m_nPumpCalls != 1 && nNow - m_nLastPumpTicks < 10)
        return FALSE;
    m_nLastPumpTicks = nNow;
    return TRUE;
}

CBackend* AfxGetBackend()
{
    // The order is the scoped back end, then the application's, then a headless one made on first
    // need.
    if (CBackend* scoped = ScopedSlot())
        return scoped;
    if (CWinApp* app = AfxGetApp())
        if (CBackend* b = app->GetBackend())
            return b;
    static HeadlessBackend fallback;
    return &fallback;
}

CWnd* CBackend::SetCapture(CWnd* pWnd)
{
    // The old holder gets WM_CAPTURECHANGED with the new window's handle (null when released), but
    // not when the same window is set again or the old one has no handle.
    CWnd* previous = m_pCapture;
    m_pCapture = pWnd;
    if (previous && previous != pWnd && previous->m_hWnd)
        previous->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(pWnd ? pWnd->m_hWnd : nullptr));
    return previous;
}

HCURSOR CBackend::SetCursor(HCURSOR hCursor)
{
    HCURSOR previous = m_hCursor;
    m_hCursor = hCursor;
    return previous;
}

int CBackend::BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart, CString& rFolder)
{
    (void)pOwner;
    (void)strTitle;
    (void)strStart;
    (void)rFolder;
    return FolderUnavailable;
}

INT_PTR CBackend::DoFileDialog(CFileDialog& dlg)
{
    // The defaults build the dialog from its template, so a back end that runs template dialogs
    // runs these too.
    return dlg.RunFromTemplate();
}

INT_PTR CBackend::DoFontDialog(CFontDialog& dlg)
{
    return dlg.RunFromTemplate();
}

BOOL MessageBeep(UINT uType)
{
    // Returns TRUE whatever the back end does with the sound.
    AfxGetBackend()->MessageBeep(uType);
    return TRUE;
}

// The previous slot value is saved before this back end is installed, for the destructor to
// restore.
ScopedBackend::ScopedBackend(CBackend& backend) : m_pPrevious(ScopedSlot())
{
    ScopedSlot() = &backend;
}

ScopedBackend::~ScopedBackend()
{
    ScopedSlot() = m_pPrevious;
}

CSize CBackend::GetDialogBaseUnits(const CString& strFaceName, int nPointSize) const
{
    (void)strFaceName;
    (void)nPointSize;
    // Face and size are ignored here: every font gets the measuring CDC's fixed cell.
    return CSize(CDC::kCharWidth, CDC::kLineHeight);
}

namespace Dlg {

namespace {
Step Make(Step::Kind kind, int nID, int nValue = 0, const char* text = nullptr)
{
    Step s;
    s.kind = kind;
    s.nID = nID;
    s.nValue = nValue;
    // A null text becomes an empty string, so each step holds a valid strText.
    s.strText = text ? text : "";
    return s;
}
}  // namespace

Step Click(int nID) { return Make(Step::Click, nID); }
// The state travels as 1 or 0 in nValue.
Step Check(int nID, bool bChecked) { return Make(Step::Check, nID, bChecked ? 1 : 0); }
Step SetText(int nID, const char* lpszText) { return Make(Step::SetText, nID, 0, lpszText); }
Step Select(int nID, int nIndex) { return Make(Step::Select, nID, nIndex); }
Step SelectString(int nID, const char* lpszText) { return Make(Step::SelectString, nID, 0, lpszText); }
// OK and Cancel are Command steps carrying IDOK and IDCANCEL.
Step OK() { return Make(Step::Command, IDOK); }
Step Cancel() { return Make(Step::Command, IDCANCEL); }
Step Command(int nID) { return Make(Step::Command, nID); }
Step Help(int nID) { return Make(Step::Help, nID); }
Step Hover(int nID) { return Make(Step::Hover, nID); }

Step HoverAt(int x, int y)
{
    // A point hover has nID 0, with x in nValue and y in nValue2.
    Step s = Make(Step::Hover, 0, x);
    s.nValue2 = y;
    return s;
}

Step Call(std::function<void(CDialog&)> fn)
{
    Step s = Make(Step::Call, 0);
    // The callable is moved into the step, which then owns it.
    s.fn = std::move(fn);
    return s;
}

}  // namespace Dlg
