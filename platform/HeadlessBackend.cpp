// HeadlessBackend: scripted dialogs and message boxes, recorded output, an
// input queue for the pump. Nothing is drawn.
#include <algorithm>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

namespace {

// Names a dialog in error messages by its template name, or by its numeric id when the name is
// empty, as in "dialog 101".
CString DialogLabel(const CDialog& dlg)
{
    CString s;
    if (dlg.GetTemplateName().IsEmpty())
        s.Format("dialog %u", dlg.GetTemplateID());
    else
        s.Format("dialog %s", dlg.GetTemplateName().GetString());
    return s;
}

// Gives the step kind as written in error messages; a value outside the listed kinds gives "?".
const char* StepName(Dlg::Step::Kind kind)
{
    switch (kind) {
    case Dlg::Step::Click: return "Click";
    case Dlg::Step::Check: return "Check";
    case Dlg::Step::SetText: return "SetText";
    case Dlg::Step::Select: return "Select";
    case Dlg::Step::SelectString: return "SelectString";
    case Dlg::Step::Command: return "Command";
    case Dlg::Step::Help: return "Help";
    case Dlg::Step::Call: return "Call";
    case Dlg::Step::Hover: return "Hover";
    }
    return "?";
}

}  // namespace

HeadlessBackend::HeadlessBackend()
    : m_faces{"Arial", "Courier New", "Fixedsys", "Terminal", "Times New Roman"}
{
}
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::ScriptDialog(UINT nIDTemplate, DialogScript script)
{
    // Scripts queue per template id. RunModalDialog takes them first in, first out, one for each
    // showing of the dialog.
    m_scriptsById[nIDTemplate].push_back(std::move(script));
}

void HeadlessBackend::ScriptDialog(const char* lpszTemplateName, DialogScript script)
{
    // Named templates keep a separate queue, used for dialogs whose template name is not empty; a
    // null name is stored as the empty one.
    m_scriptsByName[CString(lpszTemplateName ? lpszTemplateName : "")].push_back(std::move(script));
}

void HeadlessBackend::ScriptMessageBox(int nAnswer)
{
    // Each message box takes the next answer, whether or not its buttons allow it (see
    // DoMessageBox).
    m_answers.push_back(nAnswer);
}

void HeadlessBackend::ScriptFolderPicker(int nOutcome, const char* lpszFolder)
{
    m_folderAnswers.emplace_back(nOutcome, CString(lpszFolder ? lpszFolder : ""));
}

// Every call counts in m_nFolderPickers, even when nothing is scripted and the picker is
// cancelled. rFolder is written only for FolderChosen, so other outcomes keep the caller's value.
int HeadlessBackend::BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart,
                                     CString& rFolder)
{
    (void)pOwner;
    (void)strTitle;
    (void)strStart;
    ++m_nFolderPickers;
    if (m_folderAnswers.empty())
        return FolderCancelled;
    // The pair is copied out before pop_front destroys the element.
    auto [outcome, folder] = m_folderAnswers.front();
    m_folderAnswers.pop_front();
    if (outcome == FolderChosen)
        rFolder = folder;
    return outcome;
}

// point is in pWnd's client coordinates. The loop descends level by level to the first visible
// child whose rectangle, in its parent's client coordinates, contains the point, shifting the
// point into that child each time. It stops at a level where no child matches, so a hidden child
// hides its descendants too.
void HeadlessBackend::MouseMove(CWnd* pWnd, CPoint point)
{
    if (!pWnd || !pWnd->m_hWnd)
        return;
    // The deepest visible child under the point.
    CWnd* under = pWnd;
    CPoint local = point;
    for (bool found = true; found;) {
        found = false;
        for (CWnd* child : under->GetChildren()) {
            CRect r;
            child->GetWindowRect(&r);
            under->ScreenToClient(&r);
            if ((child->GetStyle() & WS_VISIBLE) && r.PtInRect(local)) {
                local = CPoint(local.x - r.left, local.y - r.top);
                under = child;
                found = true;
                break;
            }
        }
    }
    // Without mouse capture, the window under the point may set the cursor in answer to
    // WM_SETCURSOR, and a zero reply puts the arrow back. While a window holds the capture, no
    // cursor is set.
    CWnd* capture = GetCapture();
    if (!capture) {
        if (!under->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(under->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    // The move goes to the capturing window if it still has a window handle, otherwise to the
    // window under the point. The point is converted from pWnd's client area through screen
    // coordinates into the target's client area.
    CWnd* target = capture && capture->m_hWnd ? capture : under;
    CPoint pt = point;
    pWnd->ClientToScreen(&pt);
    target->ScreenToClient(&pt);
    target->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

void HeadlessBackend::ScriptMessageBoxes(std::initializer_list<int> answers)
{
    // Appends after any answers already queued, in the order given.
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

size_t HeadlessBackend::PendingDialogScripts(UINT nIDTemplate) const
{
    // Counts only the unused scripts queued by id; named scripts are not counted here.
    auto it = m_scriptsById.find(nIDTemplate);
    return it == m_scriptsById.end() ? 0 : it->second.size();
}

std::vector<UINT> HeadlessBackend::DialogsShown() const
{
    // Keeps only records with bShown, which are the ones RunModalDialog made, in showing order.
    // Dialogs that ModalDialogEnded recorded as never shown are left out.
    std::vector<UINT> ids;
    for (const DialogRecord& r : m_dialogs)
        if (r.bShown)
            ids.push_back(r.nID);
    return ids;
}

void HeadlessBackend::ClearRecords()
{
    // Records and errors are cleared, while queued scripts, answers, folder outcomes, the picker
    // count and the input queue stay.
    m_messageBoxes.clear();
    m_help.clear();
    m_dialogs.clear();
    m_errors.clear();
}

int HeadlessBackend::DoMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType,
                                  UINT nIDHelp)
{
    (void)pOwner;
    MessageBoxRecord rec;
    rec.strCaption = strCaption;
    rec.strText = strText;
    rec.nType = nType;
    rec.nIDHelp = nIDHelp;
    // The type's default answer stands unless a scripted answer is queued and names a button the
    // box has.
    rec.nAnswer = AfxMessageBoxDefaultAnswer(nType);
    if (!m_answers.empty()) {
        // A queued answer is used up even when the box has no such button, so the next box takes
        // the next answer. The mismatch becomes an error, and the default answer is returned.
        const int answer = m_answers.front();
        m_answers.pop_front();
        if (AfxMessageBoxHasButton(nType, answer)) {
            rec.nAnswer = answer;
        } else {
            CString e;
            e.Format("message box \"%s\" (%s) has no button for the scripted answer %d", strText.GetString(),
                     AfxMessageBoxButtonsName(nType), answer);
            m_errors.push_back(e);
        }
    }
    m_messageBoxes.push_back(rec);
    // The hook sees the record after it is stored, holding the answer that will be returned.
    if (m_hook)
        m_hook(rec);
    return rec.nAnswer;
}

void HeadlessBackend::WinHelp(CWnd* pWnd, DWORD_PTR dwData, UINT nCmd)
{
    HelpRecord rec;
    rec.dwData = dwData;
    rec.nCmd = nCmd;
    // Walks up to the topmost parent. When that is a dialog its template id is recorded; otherwise
    // nDialogID keeps its default.
    CWnd* top = pWnd;
    while (top && top->GetParent())
        top = top->GetParent();
    if (auto* dlg = dynamic_cast<CDialog*>(top))
        rec.nDialogID = dlg->GetTemplateID();
    m_help.push_back(rec);
}

void HeadlessBackend::RunModalDialog(CDialog& dlg)
{
    DialogRecord rec;
    rec.nID = dlg.GetTemplateID();
    rec.strName = dlg.GetTemplateName();
    dlg.GetWindowText(rec.strCaption);
    rec.bShown = TRUE;
    // The record is stored before any step runs and is reached later by index. A step may open
    // another dialog, whose record is appended to m_dialogs and could move the elements.
    m_dialogs.push_back(rec);
    const size_t index = m_dialogs.size() - 1;

    DialogScript script;
    bool bScripted = false;
    // A dialog with a template name takes scripts only from the named queue, and one without a
    // name only from the id queue.
    if (rec.strName.IsEmpty()) {
        auto it = m_scriptsById.find(rec.nID);
        if (it != m_scriptsById.end() && !it->second.empty()) {
            script = std::move(it->second.front());
            it->second.pop_front();
            bScripted = true;
        }
    } else {
        auto it = m_scriptsByName.find(rec.strName);
        if (it != m_scriptsByName.end() && !it->second.empty()) {
            script = std::move(it->second.front());
            it->second.pop_front();
            bScripted = true;
        }
    }
    if (!bScripted)
        script.push_back(Dlg::OK());  // accepted as it stands

    size_t done = 0;
    // Steps stop as soon as the dialog has ended, for example when a Click on OK ends it in the
    // middle of the script.
    for (const Dlg::Step& step : script) {
        if (!dlg.IsModalLoopRunning())
            break;
        RunStep(dlg, step);
        ++done;
    }
    // A script that leaves the dialog open is finished by cancelling. OnCancel runs first, so the
    // dialog's own handler runs, and EndDialog(IDCANCEL) follows if that handler kept the dialog
    // open. Ending with steps still left is recorded as an error instead.
    if (dlg.IsModalLoopRunning()) {
        dlg.OnCancel();
        if (dlg.IsModalLoopRunning())
            dlg.EndDialog(IDCANCEL);
    } else if (done < script.size()) {
        CString e;
        e.Format("%s ended with %zu script step(s) left", DialogLabel(dlg).GetString(), script.size() - done);
        m_errors.push_back(e);
    }
    m_dialogs[index].nResult = dlg.GetModalResult();
}

void HeadlessBackend::ModalDialogEnded(CDialog& dlg, BOOL bShown, INT_PTR nResult)
{
    // Shown dialogs are already recorded by RunModalDialog; only dialogs that ended without being
    // shown are added here.
    if (bShown)
        return;  // recorded by RunModalDialog
    DialogRecord rec;
    rec.nID = dlg.GetTemplateID();
    rec.strName = dlg.GetTemplateName();
    rec.bShown = FALSE;
    rec.nResult = nResult;
    m_dialogs.push_back(rec);
}

CWnd* HeadlessBackend::StepControl(CDialog& dlg, const Dlg::Step& step, bool bNeedEnabled)
{
    // The checks run in order, so a missing control reports only that, and disabled or hidden
    // controls are checked only when bNeedEnabled is set. Any failure is recorded and gives null,
    // and callers then skip the step.
    CWnd* ctl = dlg.GetDlgItem(step.nID);
    CString e;
    if (!ctl)
        e.Format("%s: %s: no control %d", DialogLabel(dlg).GetString(), StepName(step.kind), step.nID);
    else if (bNeedEnabled && !ctl->IsWindowEnabled())
        e.Format("%s: %s: control %d is disabled", DialogLabel(dlg).GetString(), StepName(step.kind), step.nID);
    else if (bNeedEnabled && !ctl->IsWindowVisible())
        e.Format("%s: %s: control %d is hidden", DialogLabel(dlg).GetString(), StepName(step.kind), step.nID);
    if (!e.IsEmpty()) {
        m_errors.push_back(e);
        return nullptr;
    }
    return ctl;
}

void HeadlessBackend::RunStep(CDialog& dlg, const Dlg::Step& step)
{
    auto error = [&](const char* what) {
        CString e;
        e.Format("%s: %s: control %d %s", DialogLabel(dlg).GetString(), StepName(step.kind), step.nID, what);
        m_errors.push_back(e);
    };
    switch (step.kind) {
    case Dlg::Step::Click: {
        CWnd* ctl = StepControl(dlg, step, true);
        // Buttons are clicked through CButton::Click. A static control answers only with
        // SS_NOTIFY, and then the dialog gets STN_CLICKED as if sent by the control. A null
        // control was already reported by StepControl.
        if (auto* b = dynamic_cast<CButton*>(ctl))
            b->Click();
        else if (ctl && ctl->GetClassName() == "Static" && (ctl->GetStyle() & SS_NOTIFY))
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, STN_CLICKED), reinterpret_cast<LPARAM>(ctl->m_hWnd));
        else if (ctl)
            error(ctl->GetClassName() == "Static" ? "is a static control without SS_NOTIFY" : "is not a button");
        break;
    }
    case Dlg::Step::Check: {
        CWnd* ctl = StepControl(dlg, step, true);
        auto* b = dynamic_cast<CButton*>(ctl);
        if (!b) {
            if (ctl)
                error("is not a button");
        } else if ((b->GetCheck() != BST_UNCHECKED) != (step.nValue != 0)) {
            b->Click();
            if ((b->GetCheck() != BST_UNCHECKED) != (step.nValue != 0))
                error("did not change its state when clicked (not an automatic button?)");
        }
        break;
    }
    case Dlg::Step::SetText: {
        CWnd* ctl = StepControl(dlg, step, true);
        if (auto* edit = dynamic_cast<CEdit*>(ctl)) {
            if (edit->GetStyle() & ES_READONLY) {
                error("is read-only");
                break;
            }
            CString text = step.strText;
            // A limit of 0 means no truncation. With a limit of 5, "abcdefg" is entered as
            // "abcde".
            if (edit->GetLimitText() && static_cast<UINT>(text.GetLength()) > edit->GetLimitText())
                text = text.Left(static_cast<int>(edit->GetLimitText()));  // typing stops at the limit
            edit->SetWindowText(text);
            // The caret is put after the text, and then the dialog is told of the change with
            // EN_CHANGE, as typing would.
            edit->SetSel(text.GetLength(), text.GetLength());
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, EN_CHANGE), reinterpret_cast<LPARAM>(edit->m_hWnd));
        } else if (auto* combo = dynamic_cast<CComboBox*>(ctl)) {
            // The low two style bits give the combo box kind, and only a drop-down list refuses
            // typed text.
            if ((combo->GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
                error("is a drop-down list: use Select or SelectString");
                break;
            }
            CString text = step.strText;
            // An item exactly equal to the text is selected before the text is set; with no match
            // only the edit text changes. CBN_EDITCHANGE is sent in both cases.
            const int i = combo->FindStringExact(-1, text);
            if (i >= 0)
                combo->SetCurSel(i);
            combo->SetWindowText(text);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, CBN_EDITCHANGE),
                            reinterpret_cast<LPARAM>(combo->m_hWnd));
        } else if (ctl) {
            error("takes no typing (not an edit or combo box)");
        }
        break;
    }
    case Dlg::Step::Select:
    case Dlg::Step::SelectString: {
        CWnd* ctl = StepControl(dlg, step, true);
        auto* list = dynamic_cast<CListBox*>(ctl);
        auto* combo = dynamic_cast<CComboBox*>(ctl);
        if (!list && !combo) {
            if (ctl)
                error("is not a list or combo box");
            break;
        }
        int index = step.nValue;
        // SelectString uses the index that FindString returns for the text, while Select uses
        // nValue as given. Either way the index must lie between 0 and count - 1.
        if (step.kind == Dlg::Step::SelectString)
            index = list ? list->FindString(-1, step.strText) : combo->FindString(-1, step.strText);
        const int count = list ? list->GetCount() : combo->GetCount();
        if (index < 0 || index >= count) {
            error(step.kind == Dlg::Step::SelectString ? "has no item starting with the text"
                                                       : "has no item with that index");
            break;
        }
        if (list) {
            list->SetCurSel(index);
            // A list box notifies its dialog only when it has LBS_NOTIFY, whereas a combo box
            // always sends CBN_SELCHANGE.
            if (list->GetStyle() & LBS_NOTIFY)
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, LBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(list->m_hWnd));
        } else {
            combo->SetCurSel(index);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        }
        break;
    }
    case Dlg::Step::Command: {
        // No control checks happen here. BN_CLICKED is sent even for an id with no control, and
        // then lParam is null.
        CWnd* ctl = dlg.GetDlgItem(step.nID);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(step.nID, BN_CLICKED),
                        reinterpret_cast<LPARAM>(ctl ? ctl->m_hWnd : nullptr));
        break;
    }
    case Dlg::Step::Help: {
        // Help works on disabled or hidden controls too. The HELPINFO lives on the stack, so it is
        // valid only during SendMessage. MousePos is the control's centre in screen coordinates.
        CWnd* ctl = StepControl(dlg, step, false);
        if (!ctl)
            break;
        CRect r;
        ctl->GetWindowRect(&r);
        HELPINFO info{};
        info.cbSize = sizeof(HELPINFO);
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = step.nID;
        info.hItemHandle = ctl->m_hWnd;
        info.dwContextId = ctl->GetWindowContextHelpId();
        info.MousePos = r.CenterPoint();
        dlg.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        break;
    }
    case Dlg::Step::Hover: {
        // An id of 0 moves to the point (nValue, nValue2) in the dialog's client coordinates. Any
        // other id moves to the centre of that control, converted from screen to dialog client
        // coordinates.
        if (step.nID == 0) {
            MouseMove(&dlg, CPoint(step.nValue, step.nValue2));
            break;
        }
        CWnd* ctl = StepControl(dlg, step, false);
        if (!ctl)
            break;
        CRect r;
        ctl->GetWindowRect(&r);
        CPoint centre = r.CenterPoint();
        dlg.ScreenToClient(&centre);
        MouseMove(&dlg, centre);
        break;
    }
    case Dlg::Step::Call:
        // A Call step without a function does nothing.
        if (step.fn)
            step.fn(dlg);
        break;
    }
}

void HeadlessBackend::WindowDestroyed(CWnd& wnd)
{
    // Focus is dropped so that later keys from PostKey are not addressed to the destroyed window.
    if (m_pFocus == &wnd)
        m_pFocus = nullptr;
    // A window handle here is the CWnd's address, so queued messages for this window are found by
    // that address and removed.
    const HWND h = reinterpret_cast<HWND>(&wnd);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [h](const MSG& m) { return m.hwnd == h; }),
                  m_queue.end());
}

BOOL HeadlessBackend::PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove)
{
    // The escape flag is cleared as it is read, so only one Escape is queued however it was set.
    // It is posted before the search, so this same call can return it.
    if (m_escapePending.exchange(0, std::memory_order_relaxed))
        PostKey(VK_ESCAPE);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        // A null hWnd accepts messages for any window, and a range of 0 to 0 accepts any message.
        // Setting nMin and nMax both to WM_KEYDOWN takes only key-downs.
        if (hWnd && it->hwnd != hWnd)
            continue;
        if ((nMin || nMax) && (it->message < nMin || it->message > nMax))
            continue;
        *pMsg = *it;
        // The function returns right after erase, so the invalidated iterator is never used again.
        if (bRemove)
            m_queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL HeadlessBackend::PumpDue()
{
    // Reports whether the pump has work without taking any: a pending escape or any queued
    // message.
    return m_escapePending.load(std::memory_order_relaxed) != 0 || !m_queue.empty();
}

void HeadlessBackend::PostMessage(const MSG& msg)
{
    m_queue.push_back(msg);
}

void HeadlessBackend::PostClick(CWnd* pButton)
{
    if (!pButton || !pButton->m_hWnd)
        return;
    CRect r;
    pButton->GetWindowRect(&r);
    // Both messages carry pt, the centre of the button's window rectangle in screen coordinates,
    // with zero wParam and lParam. The down message is queued before the up.
    MSG msg{};
    msg.hwnd = pButton->m_hWnd;
    msg.pt = r.CenterPoint();
    msg.message = WM_LBUTTONDOWN;
    m_queue.push_back(msg);
    msg.message = WM_LBUTTONUP;
    m_queue.push_back(msg);
}

void HeadlessBackend::PostKey(UINT nVirtKey)
{
    MSG msg{};
    // Keys go to the focused window, or carry a null window handle when nothing has focus. A
    // null-handle message is taken only by a PeekMessage without a window filter.
    msg.hwnd = m_pFocus ? m_pFocus->m_hWnd : nullptr;
    msg.message = WM_KEYDOWN;
    msg.wParam = nVirtKey;
    m_queue.push_back(msg);
    // Only Escape and Return get a following WM_CHAR, which carries the same virtual-key code in
    // wParam.
    if (nVirtKey == VK_ESCAPE || nVirtKey == VK_RETURN) {
        msg.message = WM_CHAR;
        m_queue.push_back(msg);
    }
}
