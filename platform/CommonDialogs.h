#pragma once
// The common dialogs: CCommonDialog, CFileDialog (OPENFILENAME) and
// CFontDialog (CHOOSEFONT), with their hooks and CommDlgExtendedError.
//
// Each is a CDialog built from a template: a built-in one (file dialog 1536,
// font dialog 1543; see below for the control ids), or the host's named
// template with OFN_ENABLETEMPLATE / CF_ENABLETEMPLATE (looked up in the
// resource chain; a missing one ends DoModal with IDCANCEL and
// CommDlgExtendedError() CDERR_FINDRESFAILURE). DoModal goes through the back
// end (CBackend::DoFileDialog / DoFontDialog), whose default runs the
// template like any dialog, so headless scripts drive these dialogs by the
// same control ids.
//
// Hooks (OFN_ENABLEHOOK / CF_ENABLEHOOK) see every message the dialog gets
// before the dialog handles it, WM_INITDIALOG last in initialisation with
// lParam the OPENFILENAME* / CHOOSEFONT*; a non-zero result consumes the
// message. The dialog object itself is CWnd::FromHandle(hWnd).
//
// Built-in file dialog 1536: file name edit 1152, file types combo box 1136
// (drop-down list, one entry per filter pair), folder static 1088, file list
// 1120, OK, Cancel. Picking a type sets nFilterIndex and calls OnTypeChange.
// OK accepts the name typed (relative names are taken in the current folder,
// lpstrDefExt is added to a name without extension) after these checks, each
// a message box that keeps the dialog open: OFN_PATHMUSTEXIST (the folder),
// OFN_FILEMUSTEXIST (open), OFN_OVERWRITEPROMPT (save over an existing file,
// Yes replaces). A result too long for lpstrFile ends the dialog with
// IDCANCEL and FNERR_BUFFERTOOSMALL.
//
// Built-in font dialog 1543: face combo box 1136 (sorted list of the back
// end's faces, see GetFaceNames), style combo box 1137 ("Regular",
// "Italic", "Bold", "Bold Italic"), size combo box 1138 (points), sample
// group 1073, sample text 1092, a second sample line 1200, OK, Cancel. With
// CF_INITTOLOGFONTSTRUCT the initial LOGFONT selects face, style and size.
// OK needs a face and a size of 1 to 72 points (otherwise a message box and
// the dialog stays open) and fills the LOGFONT: the initial record with the
// chosen face, height -MulDiv(points, LOGPIXELSY, 72), weight and italic.
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/PlatformExport.h"
#include "platform/String.h"

// The extended error of the last common dialog run (0 when it ended normally).
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
inline constexpr DWORD CFERR_NOFONTS = 0x2001;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
PLATFORM_API DWORD CommDlgExtendedError();

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    void* hInstance;
    LPCTSTR lpstrFilter;  // description\0pattern\0...\0\0
    LPTSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPTSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCTSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCTSTR lpTemplateName;
};

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = 0x00000003;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_ANSIONLY = 0x00000400;
inline constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    void* hDC;
    LPLOGFONT lpLogFont;
    int iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCTSTR lpTemplateName;
    void* hInstance;
    LPTSTR lpszStyle;
    WORD nFontType;
    int nSizeMin;
    int nSizeMax;
};

// Template ids of the built-in dialogs and their controls.
inline constexpr UINT AFX_IDD_FILEDIALOG = 1536;
inline constexpr UINT AFX_IDD_FONTDIALOG = 1543;
inline constexpr int IDC_FILE_NAME = 1152;   // edt1
inline constexpr int IDC_FILE_TYPES = 1136;  // cmb1
inline constexpr int IDC_FILE_FOLDER = 1088; // stc1
inline constexpr int IDC_FILE_LIST = 1120;   // lst1
inline constexpr int IDC_FONT_FACES = 1136;  // cmb1
inline constexpr int IDC_FONT_STYLES = 1137; // cmb2
inline constexpr int IDC_FONT_SIZES = 1138;  // cmb3
inline constexpr int IDC_FONT_SAMPLE = 1092; // stc5
inline constexpr int IDC_FONT_SAMPLE2 = 1200;

class PLATFORM_API CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

    // Builds the dialog from its template and runs it (the back ends'
    // default for DoModal).
    INT_PTR RunFromTemplate();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Passes a message to the hook in effect; 0 without one.
    UINT_PTR CallHook(UINT message, WPARAM wParam, LPARAM lParam);
    LPOFNHOOKPROC m_pfnHookProc = nullptr;
    // The host's template (empty: the built-in one).
    CString m_strHostTemplate;
    UINT m_nBuiltinTemplate = 0;
};

class PLATFORM_API CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter uses '|' between its parts ("Text (*.txt)|*.txt|All|*.*||");
    // it is kept as the pairs OPENFILENAME wants.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

    // The result (after IDOK).
    CString GetPathName() const;  // full path
    CString GetFileName() const;  // name with extension
    CString GetFileExt() const;   // extension without the dot
    CString GetFileTitle() const; // name without extension; while open: of the name typed
    CString GetFolderPath() const;
    // Sets the text of a control of the open dialog.
    void SetControlText(int nID, LPCSTR lpsz);

    // For back ends that show their own dialog: the user picked type
    // nFilterIndex (1-based) / asked for a file name. AcceptFileName runs
    // the checks of OK and returns TRUE when the dialog may end with IDOK.
    void SelectFilter(int nFilterIndex);
    BOOL AcceptFileName(const CString& strName);
    // The filter as (description, pattern) pairs.
    int GetFilterCount() const;
    CString GetFilterDescription(int nIndex) const;  // 0-based
    CString GetFilterPattern(int nIndex) const;
    CString GetCurrentFolder() const { return m_strFolder; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Called when the user picks another file type (nFilterIndex is set).
    virtual void OnTypeChange() {}
    // Called before OK ends the dialog; TRUE keeps it open.
    virtual BOOL OnFileNameOK() { return FALSE; }
    void FillFileList();

    std::string m_strFilter;  // pairs separated by '\0', ending in "\0\0"
    CString m_strDefExt;
    CString m_strFolder;
    std::string m_fileBuffer;
    std::string m_titleBuffer;
};

class PLATFORM_API CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

    void GetCurrentFont(LPLOGFONT lplf) const;
    CString GetFaceName() const;
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The faces the face list offers; default: the back end's.
    virtual std::vector<CString> GetFaceNames() const;
    // Shows the face selected in 1136 in the sample area (its font).
    void UpdateSample();
    CFont m_sampleFont;
    int m_nInitialPoints = 10;  // for templates without a size box
};
