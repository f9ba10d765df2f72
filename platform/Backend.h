#pragma once
// The back end: everything that would touch a screen goes through CBackend.
// The host chooses one through the application object; without one, a
// process-wide HeadlessBackend serves. ScopedBackend installs one for a scope
// (tests), ahead of the application's.
//
// HeadlessBackend draws nothing. Modal dialogs run a script given in advance,
// message boxes are answered from a queue, and everything shown is recorded:
//
//     HeadlessBackend ui;
//     ScopedBackend use(ui);
//     ui.ScriptDialog(5004, {Dlg::Click(1009), Dlg::Check(1057, false), Dlg::OK()});
//     ui.ScriptMessageBox(IDOK);
//     ... code that runs dialog 5004 ...
//     EXPECT_EQ(ui.DialogsShown(), std::vector<UINT>{5004});
//     EXPECT_EQ(ui.MessageBoxes().at(0).strText, "...");
//
// Dialog scripts: one FIFO per template; each modal run that shows the dialog
// takes the next script. The steps run in order while the dialog is open; a
// step that presses OK runs OnOK, which may refuse (a validation message box)
// and keep the dialog open; the script then goes on. A dialog still open when
// its script runs out ends with OnCancel (forced with IDCANCEL if that keeps
// it open), so nothing can hang. A dialog with no script queued is accepted
// as it is: OK is pressed once (and Cancel follows if OK is refused).
// A dialog that ends during OnInitDialog is never shown and takes no script.
// Steps naming a control that is missing, disabled or hidden do nothing (as a
// click on a disabled control does nothing) and are listed in ScriptErrors().
//
// Message boxes: answered from the queue of ScriptMessageBox in order; with
// the queue empty, the default button answers (the first button unless
// MB_DEFBUTTON2/3). Every box is recorded; SetMessageBoxHook lets a host also
// print them (e.g. "caption: text" to standard error).
//
// The mouse: Dlg::Hover and Dlg::HoverAt move it over a dialog's control or
// point (MouseMove does the same for any window): the window under it gets
// WM_SETCURSOR (when no window has the capture; unanswered, the arrow is
// shown), then the capture window, else the window under the mouse, gets
// WM_MOUSEMOVE in its client coordinates. Dlg::Click on a static control with
// SS_NOTIFY sends STN_CLICKED to the dialog (reflected to the control first).
//
// Common dialogs run from built-in templates like any other dialog (file
// dialog 1536: name 1152, types 1136; font dialog 1543: faces 1136, styles
// 1137, sizes 1138, sample 1092 and 1200) and take scripts by those ids. The
// folder picker takes answers from ScriptFolderPicker; unanswered it is
// cancelled. MessageBeep and the cursor are recorded.
//
// Input for the pump (progress windows): PostClick, PostKey and
// RequestEscape. RequestEscape only sets an atomic flag, so a signal handler
// may call it; the next PeekMessage turns it into the Escape key (WM_KEYDOWN
// and WM_CHAR with VK_ESCAPE) for the window that has the focus.
#include <atomic>
#include <csignal>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "platform/Dialog.h"
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Wnd.h"

class CFileDialog;
class CFontDialog;

class PLATFORM_API CBackend {
public:
    virtual ~CBackend() = default;

    // A message box; returns the id of the button chosen.
    virtual int DoMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType,
                             UINT nIDHelp) = 0;
    // A help request (WinHelp) from pWnd.
    virtual void WinHelp(CWnd* pWnd, DWORD_PTR dwData, UINT nCmd) = 0;
    // Runs a modal dialog that OnInitDialog left open, until EndDialog.
    virtual void RunModalDialog(CDialog& dlg) = 0;
    // A modal run ended (shown or not), with its result.
    virtual void ModalDialogEnded(CDialog& dlg, BOOL bShown, INT_PTR nResult) = 0;

    // Window life: a GUI back end mirrors windows here.
    virtual void WindowCreated(CWnd& wnd) { (void)wnd; }
    virtual void WindowDestroyed(CWnd& wnd) = 0;
    virtual void WindowChanged(CWnd& wnd) { (void)wnd; }

    // Focus and the input queue of the user-interface thread.
    virtual CWnd* GetFocus() const = 0;
    virtual void SetFocus(CWnd* pWnd) = 0;
    // The first queued message for hWnd (null: any) within the message range
    // (0, 0: any); removed from the queue when bRemove.
    virtual BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) = 0;
    virtual void PostMessage(const MSG& msg) = 0;
    // Asked by work that offers to pump at a high rate (a reader, once per
    // line) whether pumping now is worth its cost. This version answers
    // TRUE at most about every 10 ms, looking at the clock once every 1024
    // calls: often enough for a responsive window.
    virtual BOOL PumpDue();

    virtual CSize GetScreenSize() const = 0;

    // The screen's resolution in dots per inch, horizontally and vertically
    // (GetDeviceCaps LOGPIXELSX and LOGPIXELSY). Default 96 x 96.
    virtual CSize GetScreenDpi() const { return CSize(96, 96); }

    // Mouse capture and the cursor shown. The defaults keep both as plain
    // state; a GUI back end also grabs the pointer and shows the cursor
    // (AfxCursorName tells which system cursor a handle is). SetCapture(null)
    // releases; both setters return the previous value.
    virtual CWnd* SetCapture(CWnd* pWnd);
    virtual CWnd* GetCapture() const { return m_pCapture; }
    virtual HCURSOR SetCursor(HCURSOR hCursor);
    virtual HCURSOR GetCursor() const { return m_hCursor; }

    // A system sound (MessageBeep's type). Default: silence.
    virtual void MessageBeep(UINT uType) { (void)uType; }

    // Face names of the installed fonts, for the font dialog's face list.
    // Default: none.
    virtual std::vector<CString> GetFontFaces() const { return {}; }

    // A folder picker, modal, owned by pOwner (may be null), starting in
    // strStart when it is not empty. FolderChosen puts the full path of the
    // chosen folder into rFolder; FolderCancelled and FolderUnavailable (no
    // picker can be shown) leave it unchanged. Default: unavailable.
    enum FolderPick { FolderCancelled = 0, FolderChosen = 1, FolderUnavailable = -1 };
    virtual int BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart, CString& rFolder);

    // The common dialogs' modal runs, from DoModal. The defaults build the
    // dialog from its template (built-in, or the host's with
    // OFN_ENABLETEMPLATE / CF_ENABLETEMPLATE) and run it with
    // RunModalDialog, so a back end that runs template dialogs runs these
    // too. A back end may instead show a native dialog: the file dialog then
    // reports the user's choices through CFileDialog::SelectFilter and
    // CFileDialog::AcceptFileName, which apply the same rules.
    virtual INT_PTR DoFileDialog(CFileDialog& dlg);
    virtual INT_PTR DoFontDialog(CFontDialog& dlg);

    // Hooks for back ends that draw; the headless back end keeps these defaults.
    // The dialog base units (average character width, character height in
    // pixels) of a template's font: dialog units convert as x * cx / 4 and
    // y * cy / 8. The default is the fixed cell of the measuring CDC.
    virtual CSize GetDialogBaseUnits(const CString& strFaceName, int nPointSize) const;
    // A window asked to be repainted (Invalidate, InvalidateRect, RedrawWindow).
    virtual void WindowInvalidated(CWnd& wnd) { (void)wnd; }
    // SubclassWindow moved the state of `from` onto `to` (which now stands in
    // its place among the parent's children); WindowDestroyed(from) follows.
    virtual void WindowSubclassed(CWnd& from, CWnd& to)
    {
        (void)from;
        (void)to;
    }

protected:
    CWnd* m_pCapture = nullptr;
    HCURSOR m_hCursor = nullptr;

private:
    unsigned m_nPumpCalls = 0;
    long long m_nLastPumpTicks = 0;
};

// The back end in use: a ScopedBackend's, else the application's, else the
// process-wide headless one.
PLATFORM_API CBackend* AfxGetBackend();

// Steps of a dialog script.
namespace Dlg {
struct PLATFORM_API Step {
    enum Kind { Click, Check, SetText, Select, SelectString, Command, Help, Call, Hover };
    Kind kind = Click;
    int nID = 0;
    int nValue = 0;
    int nValue2 = 0;
    CString strText;
    std::function<void(CDialog&)> fn;
};
// A user's click on a button (auto check boxes and radio buttons change state
// first), then BN_CLICKED to the dialog; on a static control with SS_NOTIFY,
// STN_CLICKED to the dialog.
PLATFORM_API Step Click(int nID);
// Sets a check box to a state: a click when the state differs, else nothing.
PLATFORM_API Step Check(int nID, bool bChecked);
// Types into an edit or editable combo box (EN_CHANGE / CBN_EDITCHANGE).
PLATFORM_API Step SetText(int nID, const char* lpszText);
// Selects an item of a list or combo box by index (LBN_/CBN_SELCHANGE).
PLATFORM_API Step Select(int nID, int nIndex);
// Selects the first item starting with the text, case-blind (as typing it).
PLATFORM_API Step SelectString(int nID, const char* lpszText);
// Enter and Escape: the commands IDOK and IDCANCEL.
PLATFORM_API Step OK();
PLATFORM_API Step Cancel();
// Any command id (WM_COMMAND with BN_CLICKED), whether or not a control has it.
PLATFORM_API Step Command(int nID);
// F1 on a control: WM_HELP with a HELPINFO for that control.
PLATFORM_API Step Help(int nID);
// The mouse moves to the centre of a control, or to a point of the dialog's
// client area (which may lie on no control).
PLATFORM_API Step Hover(int nID);
PLATFORM_API Step HoverAt(int x, int y);
// Runs code with the open dialog (inspect controls, assert, ...).
PLATFORM_API Step Call(std::function<void(CDialog&)> fn);
}  // namespace Dlg

using DialogScript = std::vector<Dlg::Step>;

class PLATFORM_API HeadlessBackend : public CBackend {
public:
    struct MessageBoxRecord {
        CString strCaption;
        CString strText;
        UINT nType = 0;
        UINT nIDHelp = 0;
        int nAnswer = 0;
        UINT Icon() const { return nType & 0xF0; }     // MB_ICON... bits
        UINT Buttons() const { return nType & 0x0F; }  // MB_OK, MB_YESNO, ...
    };
    struct HelpRecord {
        DWORD_PTR dwData = 0;
        UINT nCmd = 0;
        UINT nDialogID = 0;  // template id of the dialog asking, 0 when none
    };
    struct DialogRecord {
        UINT nID = 0;
        CString strName;     // named templates
        CString strCaption;
        BOOL bShown = FALSE;
        INT_PTR nResult = 0;
    };

    HeadlessBackend();
    ~HeadlessBackend() override;

    // Scripts
    void ScriptDialog(UINT nIDTemplate, DialogScript script);
    void ScriptDialog(const char* lpszTemplateName, DialogScript script);
    void ScriptMessageBox(int nAnswer);
    void ScriptMessageBoxes(std::initializer_list<int> answers);
    // The next folder picker's answer: FolderChosen with the folder,
    // FolderCancelled or FolderUnavailable.
    void ScriptFolderPicker(int nOutcome, const char* lpszFolder = nullptr);
    size_t PendingDialogScripts(UINT nIDTemplate) const;
    size_t PendingMessageBoxAnswers() const { return m_answers.size(); }

    // Records
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_messageBoxes; }
    const std::vector<HelpRecord>& HelpRequests() const { return m_help; }
    const std::vector<DialogRecord>& Dialogs() const { return m_dialogs; }
    std::vector<UINT> DialogsShown() const;  // template ids of the dialogs shown, in order
    const std::vector<CString>& ScriptErrors() const { return m_errors; }
    const std::vector<UINT>& Beeps() const { return m_beeps; }
    int FolderPickersShown() const { return m_nFolderPickers; }
    void ClearRecords();

    void SetMessageBoxHook(std::function<void(const MessageBoxRecord&)> hook) { m_hook = std::move(hook); }

    // Input
    void PostClick(CWnd* pButton);  // a click on a button of a modeless window
    void PostKey(UINT nVirtKey);    // WM_KEYDOWN + WM_CHAR to the focus window
    void RequestEscape() noexcept { m_escapePending.store(1, std::memory_order_relaxed); }
    void SetScreenSize(int cx, int cy) { m_screen = CSize(cx, cy); }
    void SetScreenDpi(int x, int y) { m_dpi = CSize(x, y); }
    // The faces the font dialog lists; by default a few classic names
    // ("Arial", "Courier New", "Fixedsys", "Terminal", "Times New Roman").
    void SetFontFaces(std::vector<CString> faces) { m_faces = std::move(faces); }
    // The mouse moves to `point` of pWnd's client area (see above).
    void MouseMove(CWnd* pWnd, CPoint point);

    // CBackend
    int DoMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType,
                     UINT nIDHelp) override;
    void WinHelp(CWnd* pWnd, DWORD_PTR dwData, UINT nCmd) override;
    void RunModalDialog(CDialog& dlg) override;
    void ModalDialogEnded(CDialog& dlg, BOOL bShown, INT_PTR nResult) override;
    void WindowDestroyed(CWnd& wnd) override;
    CWnd* GetFocus() const override { return m_pFocus; }
    void SetFocus(CWnd* pWnd) override { m_pFocus = pWnd; }
    BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) override;
    void PostMessage(const MSG& msg) override;
    // Nothing is drawn here: pumping is due only when input waits (a queued
    // message, or an Escape requested).
    BOOL PumpDue() override;
    CSize GetScreenSize() const override { return m_screen; }
    CSize GetScreenDpi() const override { return m_dpi; }
    void MessageBeep(UINT uType) override { m_beeps.push_back(uType); }
    std::vector<CString> GetFontFaces() const override { return m_faces; }
    int BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart, CString& rFolder) override;

protected:
    // Open to back ends that build on the scripts and records (the Qt one).
    void RunStep(CDialog& dlg, const Dlg::Step& step);
    CWnd* StepControl(CDialog& dlg, const Dlg::Step& step, bool bNeedEnabled);

    std::map<UINT, std::deque<DialogScript>> m_scriptsById;
    std::map<CString, std::deque<DialogScript>> m_scriptsByName;
    std::deque<int> m_answers;
    std::vector<MessageBoxRecord> m_messageBoxes;
    std::vector<HelpRecord> m_help;
    std::vector<DialogRecord> m_dialogs;
    std::vector<CString> m_errors;
    std::function<void(const MessageBoxRecord&)> m_hook;
    std::deque<MSG> m_queue;
    CWnd* m_pFocus = nullptr;
    CSize m_screen{1920, 1080};
    CSize m_dpi{96, 96};
    std::vector<UINT> m_beeps;
    std::vector<CString> m_faces;
    std::deque<std::pair<int, CString>> m_folderAnswers;
    int m_nFolderPickers = 0;
    std::atomic<int> m_escapePending{0};
    static_assert(std::atomic<int>::is_always_lock_free, "RequestEscape must be async-signal-safe");
};

// Installs a back end for the lifetime of this object (innermost wins).
class PLATFORM_API ScopedBackend {
public:
    explicit ScopedBackend(CBackend& backend);
    ~ScopedBackend();
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    CBackend* m_pPrevious;
};
