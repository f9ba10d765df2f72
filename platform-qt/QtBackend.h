#pragma once
// QtBackend: the platform layer drawn and driven with Qt 6 Widgets.
//
// Every CWnd that is created gets a widget: dialogs built from templates a
// QDialog with the template's controls at their pixel rectangles, other
// top-level windows (the progress window) a plain window, and each control
// the matching widget (push buttons, check boxes, radio buttons, group boxes,
// labels and frames, line and multi-line edits, list and combo boxes,
// progress bars). Windows of custom classes are painted by their OnPaint with
// a QPainter-backed CDC. The CWnd state stays the model: the widgets follow
// every change of it (WindowChanged), and what the user does to a widget
// changes the model through the same calls and notifications the headless
// back end uses (CButton::Click, EN_CHANGE, LBN_SELCHANGE, CBN_SELCHANGE, ...).
//
// The host owns the QApplication; the libraries never see Qt:
//
//     QApplication qapp(argc, argv);
//     QtBackend ui;
//     CWinApp app("MyHost");
//     app.SetBackend(&ui);   // or ScopedBackend use(ui);
//
// Dialog units convert with the dialog font's base units (average width of
// "A".."Z" and "a".."z", and the font's height), x * cx / 4 and y * cy / 8.
// Template faces map to fonts a fresh Debian machine has (MapFaceName); an
// unknown face falls back to the system's default sans (or fixed) font.
//
// Keys in dialogs behave as the Windows dialog manager's: Enter presses the
// focused push button or else the default button, Escape is Cancel, Tab and
// Shift+Tab walk the WS_TABSTOP controls in template order (a radio group is
// entered at its checked button), Alt+letter presses the control whose text
// underlines that letter (a label moves the focus to the control after it),
// F1 sends WM_HELP for the focused control and Shift+F1 enters the "?" mode,
// in which the next click asks for help on the control clicked.
//
// Modal dialogs run a nested event loop until EndDialog; a modeless window
// stays live while the calling code pumps (PeekMessage processes Qt events
// first, then the queue). Keys pressed in a non-dialog window (Escape in the
// progress window) are queued as WM_KEYDOWN/WM_CHAR for the pump.
//
// The common dialogs: the file dialog is QFileDialog, the folder picker its
// directory mode, the font dialog its template (built-in, or the host's
// named one such as "IDD_XFONTDIALOG") drawn like any other.
//
// Scripts: QtBackend is a HeadlessBackend, so the same dialog scripts and
// message-box answers apply, and the same records are kept. A scripted step
// acts on the widget (a click, typing into the edit, choosing the row), which
// then changes the model as a user's action would. By default an unscripted
// dialog or message box waits for the user; SetAnswerUnscripted(true) answers
// it as the headless back end does (OK / the default button), after showing it.
#include <functional>
#include <map>
#include <memory>

#include <QFont>
#include <QString>

#include "platform/Backend.h"
#include "platform-qt/PlatformQtExport.h"

class QWidget;
class QPainter;

class PLATFORM_QT_API QtBackend : public HeadlessBackend {
public:
    // A QApplication must exist.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // Unscripted dialogs and message boxes: answered as the headless back end
    // answers them (true), or left to the user (false, the default).
    void SetAnswerUnscripted(bool bAnswer) { m_bAnswerUnscripted = bAnswer; }
    // Text of the context-help popup for a help id (WinHelp with
    // HELP_CONTEXTPOPUP or HELP_CONTEXT). Without a text, help is only recorded.
    void SetHelpText(DWORD_PTR dwContextId, const CString& strText) { m_helpTexts[dwContextId] = strText; }
    const CString& LastHelpPopup() const { return m_strLastPopup; }
    // Called with each modal dialog and message box once it is on screen
    // (screenshots); label: "dialog 5004", "dialog IDD_X" or "message box".
    void SetShownHook(std::function<void(QWidget&, const CString& strLabel)> hook) { m_shownHook = std::move(hook); }

    // The widget of a window, and the window of a widget (or of the nearest
    // ancestor that has one); null when none.
    QWidget* WidgetOf(const CWnd* pWnd) const;
    CWnd* WndOf(const QWidget* pWidget) const;

    // Fonts
    static QString MapFaceName(const QString& strFace);
    // The font of a template (FONT points, face): pixel size points * 96 / 72,
    // rounded (one pixel less for the old bitmap sans faces, whose letters
    // run narrower), so that layouts do not depend on the screen's resolution.
    static QFont DialogFont(const CString& strFaceName, int nPointSize);
    static CSize BaseUnits(const QFont& font);
    static QFont FontFromLogFont(const LOGFONT& lf);

    // CBackend
    int DoMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType,
                     UINT nIDHelp) override;
    void WinHelp(CWnd* pWnd, DWORD_PTR dwData, UINT nCmd) override;
    void RunModalDialog(CDialog& dlg) override;
    void WindowCreated(CWnd& wnd) override;
    void WindowDestroyed(CWnd& wnd) override;
    void WindowChanged(CWnd& wnd) override;
    void WindowInvalidated(CWnd& wnd) override;
    void WindowSubclassed(CWnd& from, CWnd& to) override;
    void SetFocus(CWnd* pWnd) override;
    BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) override;
    // Real windows need their events handled while work runs, whatever the
    // headless queue holds: pump on the clock, not only on queued input.
    BOOL PumpDue() override;
    CSize GetScreenSize() const override;
    CSize GetDialogBaseUnits(const CString& strFaceName, int nPointSize) const override;
    CSize GetScreenDpi() const override;
    CWnd* SetCapture(CWnd* pWnd) override;
    HCURSOR SetCursor(HCURSOR hCursor) override;
    void MessageBeep(UINT uType) override;
    // The installed families (a list set with SetFontFaces wins, for tests).
    std::vector<CString> GetFontFaces() const override;
    // QFileDialog in directory mode; scripted answers (ScriptFolderPicker)
    // and SetAnswerUnscripted answer as headless.
    int BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart, CString& rFolder) override;
    // QFileDialog (not the native one, so that tests can drive it); the
    // choice goes through CFileDialog::SelectFilter and AcceptFileName. A
    // host's own template (OFN_ENABLETEMPLATE), a queued script for the
    // built-in template 1536, or SetAnswerUnscripted run the template instead.
    // The font dialog is a template dialog and needs nothing of its own.
    INT_PTR DoFileDialog(CFileDialog& dlg) override;

    struct Impl;

private:
    friend struct Impl;
    void RunQtStep(CDialog& dlg, const Dlg::Step& step);

    std::unique_ptr<Impl> m_impl;
    bool m_bAnswerUnscripted = false;
    bool m_bOverrideCursor = false;
    std::map<DWORD_PTR, CString> m_helpTexts;
    CString m_strLastPopup;
    std::function<void(QWidget&, const CString&)> m_shownHook;
};
