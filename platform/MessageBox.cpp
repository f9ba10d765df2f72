// Message boxes: type decoding and the framework's entry points.
#include "platform/MessageBox.h"

#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Resources.h"

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    // The framework's defaults: the application's name as caption, and an
    // exclamation icon for the common button sets when none is given.
    if ((nType & MB_ICONMASK) == 0) {
        // Only these four button sets get the icon, and only when no icon bit is set: MB_YESNO
        // (0x4) becomes 0x34, while MB_RETRYCANCEL stays without one.
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        default:
            break;
        }
    }
    CWinApp* app = AfxGetApp();
    // The box is owned by the main window when an application object exists, otherwise by none.
    CWnd* owner = app ? app->m_pMainWnd : nullptr;
    return AfxGetBackend()->DoMessageBox(owner, lpszText ? lpszText : "", AfxGetAppName(), nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // A missing resource yields a text naming its id; the default help id (UINT)-1 becomes the
    // prompt id.
    if (!AfxLoadString(nIDPrompt, text))
        text.Format("String resource %u is missing.", nIDPrompt);  // rather than an empty box
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Unlike AfxMessageBox, the type passes through unchanged and the help id is 0.
    return AfxGetBackend()->DoMessageBox(pOwner, lpszText ? lpszText : "", lpszCaption ? lpszCaption : "Error", nType,
                                         0);
}

const char* AfxMessageBoxButtonsName(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OK: return "OK";
    case MB_OKCANCEL: return "OK Cancel";
    case MB_ABORTRETRYIGNORE: return "Abort Retry Ignore";
    case MB_YESNOCANCEL: return "Yes No Cancel";
    case MB_YESNO: return "Yes No";
    case MB_RETRYCANCEL: return "Retry Cancel";
    // Codes 6 to 15 fall back to "OK", matching the single IDOK button ButtonIds gives them.
    default: return "OK";
    }
}

const char* AfxMessageBoxIconName(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "";
    }
}

namespace {

// Fills ids in display order and returns how many, 1 to 3, so ids must hold three.
int ButtonIds(UINT nType, int ids[3])
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: ids[0] = IDOK; ids[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT; ids[1] = IDRETRY; ids[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: ids[0] = IDYES; ids[1] = IDNO; ids[2] = IDCANCEL; return 3;
    case MB_YESNO: ids[0] = IDYES; ids[1] = IDNO; return 2;
    case MB_RETRYCANCEL: ids[0] = IDRETRY; ids[1] = IDCANCEL; return 2;
    default: ids[0] = IDOK; return 1;
    }
}

}  // namespace

int AfxMessageBoxDefaultAnswer(UINT nType)
{
    int ids[3];
    const int n = ButtonIds(nType, ids);
    int which = 0;
    if ((nType & MB_DEFMASK) == MB_DEFBUTTON2)
        which = 1;
    else if ((nType & MB_DEFMASK) == MB_DEFBUTTON3)
        which = 2;
    // A default button beyond the set falls back to the first: MB_YESNO|MB_DEFBUTTON3 gives n 2
    // and which 2, so IDYES; MB_YESNOCANCEL|MB_DEFBUTTON2 gives IDNO.
    return ids[which < n ? which : 0];
}

BOOL AfxMessageBoxHasButton(UINT nType, int nID)
{
    int ids[3];
    const int n = ButtonIds(nType, ids);
    for (int i = 0; i < n; ++i)
        if (ids[i] == nID)
            return TRUE;
    return FALSE;
}
