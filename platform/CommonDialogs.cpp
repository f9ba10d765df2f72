// The common dialogs over template-built CDialogs.
#include "platform/CommonDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>
#include <unistd.h>

#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace {

// One error code shared by all common dialogs; each DoModal and RunFromTemplate resets it to zero,
// and CommDlgExtendedError reads what the last run set.
DWORD& LastError()
{
    static DWORD error = 0;
    return error;
}

// Dialog resource script for the built-in file and font dialogs; BuiltinTemplate parses it once
// and looks dialogs up by their ID.
const char kBuiltinTemplates[] = R"rc(
1536 DIALOG 0, 0, 280, 170
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Open"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "File &name:",-1,7,7,200,8
    EDITTEXT        1152,7,17,200,12,ES_AUTOHSCROLL
    LTEXT           "",1088,7,34,200,8,SS_NOPREFIX
    LISTBOX         1120,7,44,200,84,LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Files of &type:",-1,7,132,200,8
    COMBOBOX        1136,7,142,200,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "OK",IDOK,220,17,50,14
    PUSHBUTTON      "Cancel",IDCANCEL,220,34,50,14
END

1543 DIALOG 0, 0, 252, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Font:",-1,7,7,98,9
    COMBOBOX        1136,7,16,98,76,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Font st&yle:",-1,110,7,74,9
    COMBOBOX        1137,110,16,74,76,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Size:",-1,189,7,30,9
    COMBOBOX        1138,189,16,36,76,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    GROUPBOX        "Sample",1073,7,97,180,46
    CTEXT           "AaBbYyZz",1092,13,108,168,18,SS_NOPREFIX
    CTEXT           "0123456789",1200,13,128,168,10,SS_NOPREFIX
    DEFPUSHBUTTON   "OK",IDOK,195,101,50,14
    PUSHBUTTON      "Cancel",IDCANCEL,195,118,50,14
END
)rc";

const CDialogTemplate* BuiltinTemplate(UINT nID)
{
    // The function-local static parses the script on the first call only; later calls reuse the
    // parsed module.
    static const CResourceModule module = AfxParseResources(kBuiltinTemplates, "common dialogs");
    return module.FindDialog(nID);
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The part after the last separator.
CString FilePart(const CString& path)
{
    // Example: for "/a/b" the scan stops after the '/' at offset 2, so Mid(3) returns "b"; a path
    // with no separator is returned whole.
    int i = path.GetLength();
    while (i > 0 && !IsSeparator(path[i - 1]))
        --i;
    return path.Mid(i);
}

// Offset of the extension's dot in the file part, -1 when there is none.
int ExtensionDot(const CString& path)
{
    // start is where the file part begins. Example: "/a/b.txt" gives start 3 and finds the dot at
    // 4. A dot at start itself, as in ".rc", is not counted, so such names have no extension.
    const int start = path.GetLength() - FilePart(path).GetLength();
    for (int i = path.GetLength() - 1; i > start; --i)
        if (path[i] == '.')
            return i;
    return -1;
}

// The order encodes bit 2 as bold and bit 1 as italic, which the font code uses to turn a combo
// index into weight and italic.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

DWORD CommDlgExtendedError()
{
    return LastError();
}

// CCommonDialog

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {}

// A host template name set from the caller's flags wins over the built-in one; a name that cannot
// be found fails with CDERR_FINDRESFAILURE before any window exists.
INT_PTR CCommonDialog::RunFromTemplate()
{
    LastError() = 0;
    m_pTemplate = nullptr;
    if (!m_strHostTemplate.IsEmpty()) {
        if (!AfxFindDialogTemplate(m_strHostTemplate)) {
            LastError() = CDERR_FINDRESFAILURE;
            return IDCANCEL;
        }
        m_strTemplateName = m_strHostTemplate;
        m_nIDHelp = 0;
    } else {
        m_pTemplate = BuiltinTemplate(m_nBuiltinTemplate);
        m_strTemplateName.Empty();
        m_nIDHelp = m_nBuiltinTemplate;
    }
    const INT_PTR result = CDialog::DoModal();
    // A -1 result from DoModal is reported as IDCANCEL, so callers only see IDOK or IDCANCEL from
    // a failed run.
    return result == -1 ? IDCANCEL : result;
}

UINT_PTR CCommonDialog::CallHook(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a hook, or before the window exists, the result is 0, which WindowProc treats as not
    // handled.
    return m_pfnHookProc && m_hWnd ? m_pfnHookProc(m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CCommonDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A nonzero hook result counts as handled and skips the dialog's own processing of the
    // message.
    if (const UINT_PTR r = CallHook(message, wParam, lParam))
        return static_cast<LRESULT>(r);
    return CDialog::WindowProc(message, wParam, lParam);
}

// CFileDialog

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog)
{
    m_nBuiltinTemplate = AFX_IDD_FILEDIALOG;
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // The '|' separated filter becomes the double-null list that GetFilterCount walks:
        // "Text|*.txt||" turns into "Text\0*.txt\0\0" plus two more nulls. lpstrFilter points into
        // this string, so it must not be reassigned afterwards.
        std::replace(m_strFilter.begin(), m_strFilter.end(), '|', '\0');
        m_strFilter.push_back('\0');
        m_strFilter.push_back('\0');
    }
    m_fileBuffer.assign(4096, '\0');
    m_titleBuffer.assign(256, '\0');
    if (lpszFileName)
        std::strncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 1);
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    m_ofn.lpstrFileTitle = m_titleBuffer.data();
    m_ofn.nMaxFileTitle = static_cast<DWORD>(m_titleBuffer.size());
    // OFN_ENABLEHOOK is always set, but the hook only runs once the caller also stores a procedure
    // in lpfnHook before DoModal.
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLEHOOK;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
}

INT_PTR CFileDialog::DoModal()
{
    LastError() = 0;
    // The caller may edit m_ofn after construction, so the size, hook and template are read again
    // here on each run.
    if (m_ofn.lStructSize != sizeof(OPENFILENAME)) {
        LastError() = CDERR_STRUCTSIZE;
        return IDCANCEL;
    }
    m_pfnHookProc = (m_ofn.Flags & OFN_ENABLEHOOK) ? m_ofn.lpfnHook : nullptr;
    m_strHostTemplate = (m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName ? m_ofn.lpTemplateName : "";
    return AfxGetBackend()->DoFileDialog(*this);
}

int CFileDialog::GetFilterCount() const
{
    int n = 0;
    // Counts only complete description and pattern pairs: "Text\0*.txt\0All\0*\0\0" gives 2, and a
    // trailing description without a pattern is not counted.
    for (const char* p = m_ofn.lpstrFilter; p && *p;) {
        p += std::strlen(p) + 1;  // description
        if (!*p)
            break;
        p += std::strlen(p) + 1;  // pattern
        ++n;
    }
    return n;
}

CString CFileDialog::GetFilterDescription(int nIndex) const
{
    int i = 0;
    // Indexes are zero-based here while nFilterIndex is one-based; an index with no pair returns
    // an empty string.
    for (const char* p = m_ofn.lpstrFilter; p && *p; ++i) {
        const char* desc = p;
        p += std::strlen(p) + 1;
        if (!*p)
            break;
        if (i == nIndex)
            return desc;
        p += std::strlen(p) + 1;
    }
    return CString();
}

CString CFileDialog::GetFilterPattern(int nIndex) const
{
    int i = 0;
    for (const char* p = m_ofn.lpstrFilter; p && *p; ++i) {
        p += std::strlen(p) + 1;
        if (!*p)
            break;
        if (i == nIndex)
            return p;
        p += std::strlen(p) + 1;
    }
    return CString();
}

BOOL CFileDialog::OnInitDialog()
{
    SetWindowText(m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpenFileDialog ? "Open" : "Save As"));
    std::error_code ec;
    m_strFolder = m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir
                      ? CString(m_ofn.lpstrInitialDir)
                      : CString(std::filesystem::current_path(ec).string().c_str());
    CString name = m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
    // Only used without an initial folder. Example: "/tmp/x.txt" starts in "/tmp" with name
    // "x.txt"; "/x" leaves an empty folder, which becomes "/".
    if (name.GetLength() > FilePart(name).GetLength() && (!m_ofn.lpstrInitialDir || !*m_ofn.lpstrInitialDir)) {
        // A name with a folder starts in that folder.
        m_strFolder = name.Left(name.GetLength() - FilePart(name).GetLength() - 1);
        if (m_strFolder.IsEmpty())
            m_strFolder = "/";
        name = FilePart(name);
    }
    SetDlgItemText(IDC_FILE_NAME, name);
    SetDlgItemText(IDC_FILE_FOLDER, m_strFolder);
    if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FILE_TYPES))) {
        const int n = GetFilterCount();
        for (int i = 0; i < n; ++i)
            types->AddString(GetFilterDescription(i));
        if (n > 0) {
            // An out-of-range filter index is reset to 1 so the combo selection and the file list
            // use the same filter.
            if (m_ofn.nFilterIndex < 1 || m_ofn.nFilterIndex > static_cast<DWORD>(n))
                m_ofn.nFilterIndex = 1;
            types->SetCurSel(static_cast<int>(m_ofn.nFilterIndex) - 1);
        }
    }
    FillFileList();
    CDialog::OnInitDialog();
    // The hook gets WM_INITDIALOG after the controls are filled and the base class has run, with
    // lParam pointing at m_ofn.
    CallHook(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&m_ofn));
    return TRUE;
}

void CFileDialog::FillFileList()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FILE_LIST));
    if (!list)
        return;
    list->ResetContent();
    std::vector<std::string> patterns;
    {
        // nFilterIndex 0 asks for index -1, which returns an empty pattern and so lists every
        // file.
        const CString all = GetFilterPattern(static_cast<int>(m_ofn.nFilterIndex) - 1);
        std::string s = all.GetString();
        size_t start = 0;
        // Splits on ';' and drops empty pieces: "*.c;;*.h" gives "*.c" and "*.h".
        while (start <= s.size()) {
            const size_t end = s.find(';', start);
            std::string one = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!one.empty())
                patterns.push_back(one);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    std::error_code ec;
    std::filesystem::directory_iterator it(m_strFolder.GetString(), ec), end;
    int shown = 0;
    // Listing stops at the first iteration error or after 10000 entries; folders are always shown
    // with a trailing "/" whatever the filter says.
    for (; !ec && it != end && shown < 10000; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec)) {
            list->AddString((name + "/").c_str());
            ++shown;
            continue;
        }
        bool match = patterns.empty();
        for (const std::string& p : patterns)
            match = match || fnmatch(p.c_str(), name.c_str(), 0) == 0;
        if (match) {
            list->AddString(name.c_str());
            ++shown;
        }
    }
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FILE_TYPES && HIWORD(wParam) == CBN_SELCHANGE) {
        if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FILE_TYPES)))
            if (types->GetCurSel() >= 0)
                SelectFilter(types->GetCurSel() + 1);
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_FILE_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FILE_LIST));
        CString item;
        if (list && list->GetCurSel() >= 0 && list->GetText(list->GetCurSel(), item) > 0)
            SetDlgItemText(IDC_FILE_NAME, item);
        return TRUE;
    }
    return CCommonDialog::OnCommand(wParam, lParam);
}

void CFileDialog::SelectFilter(int nFilterIndex)
{
    if (nFilterIndex < 1 || nFilterIndex > GetFilterCount())
        return;
    m_ofn.nFilterIndex = static_cast<DWORD>(nFilterIndex);
    // Without a window only the index changes, but OnTypeChange is still called.
    if (m_hWnd)
        FillFileList();
    OnTypeChange();
}

void CFileDialog::SetControlText(int nID, LPCSTR lpsz)
{
    SetDlgItemText(nID, lpsz);
}

BOOL CFileDialog::AcceptFileName(const CString& strName)
{
    CString name = strName;
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty())
        return FALSE;
    // Relative names are joined to the folder without doubling the slash: folder "/" with "a"
    // gives "/a", folder "/tmp" gives "/tmp/a".
    CString path = IsSeparator(name[0]) ? name : m_strFolder + (m_strFolder.Right(1) == "/" ? "" : "/") + name;
    std::error_code ec;
    if (IsSeparator(path[path.GetLength() - 1]) || std::filesystem::is_directory(path.GetString(), ec)) {
        // A folder: go there.
        m_strFolder = std::filesystem::path(path.GetString()).lexically_normal().string().c_str();
        if (m_strFolder.GetLength() > 1 && m_strFolder.Right(1) == "/")
            m_strFolder = m_strFolder.Left(m_strFolder.GetLength() - 1);
        if (m_hWnd) {
            SetDlgItemText(IDC_FILE_FOLDER, m_strFolder);
            SetDlgItemText(IDC_FILE_NAME, "");
            FillFileList();
        }
        return FALSE;
    }
    // The default extension is added only when the file part has no dot: "notes" with default
    // "txt" becomes "notes.txt".
    if (ExtensionDot(path) < 0 && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt)
        path += CString(".") + m_ofn.lpstrDefExt;
    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty())
        caption = m_bOpenFileDialog ? "Open" : "Save As";
    const CString folder = path.Left(path.GetLength() - FilePart(path).GetLength());
    const bool exists = std::filesystem::exists(path.GetString(), ec);
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.IsEmpty() && !std::filesystem::is_directory(folder.GetString(), ec)) {
        MessageBox(FilePart(path) + "\nPath does not exist.\nCheck the path and try again.", caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(FilePart(path) + "\nFile not found.\nCheck the file name and try again.", caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists &&
        MessageBox(FilePart(path) + " already exists.\nDo you want to replace it?", caption,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    // The only failure here that sets LastError, which makes OnOK close the dialog with IDCANCEL
    // instead of waiting for another name.
    if (!m_ofn.lpstrFile || static_cast<DWORD>(path.GetLength()) + 1 > m_ofn.nMaxFile) {
        LastError() = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(m_ofn.lpstrFile, path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    const int offset = path.GetLength() - FilePart(path).GetLength();
    const int dot = ExtensionDot(path);
    m_ofn.nFileOffset = static_cast<WORD>(offset);
    // Example: "/tmp/a.txt" gives nFileOffset 5 and nFileExtension 7; with no dot, the extension
    // offset points at the terminating null.
    m_ofn.nFileExtension = static_cast<WORD>(dot < 0 ? path.GetLength() : dot + 1);
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
        const CString title = FilePart(path);
        // The title is cut to nMaxFileTitle minus one bytes so the terminating null always fits.
        const size_t n = std::min(static_cast<size_t>(title.GetLength()), static_cast<size_t>(m_ofn.nMaxFileTitle) - 1);
        std::memcpy(m_ofn.lpstrFileTitle, title.GetString(), n);
        m_ofn.lpstrFileTitle[n] = '\0';
    }
    // The result buffers are already filled when OnFileNameOK runs, and a nonzero return from it
    // rejects the name.
    return !OnFileNameOK();
}

void CFileDialog::OnOK()
{
    CString name;
    GetDlgItemText(IDC_FILE_NAME, name);
    // A rejected name keeps the dialog open unless a fatal error was recorded.
    if (AcceptFileName(name))
        EndDialog(IDOK);
    else if (LastError())
        EndDialog(IDCANCEL);
}

CString CFileDialog::GetPathName() const
{
    // While the dialog is open the path is built live from the name edit and the current folder;
    // after it closes it comes from lpstrFile.
    if (m_hWnd) {
        CString name;
        GetDlgItemText(IDC_FILE_NAME, name);
        if (!name.IsEmpty() && IsSeparator(name[0]))
            return name;
        return m_strFolder + (m_strFolder.Right(1) == "/" ? "" : "/") + name;
    }
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const
{
    return FilePart(GetPathName());
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = ExtensionDot(name);
    // Uses the last dot of the file part, so "a.tar.gz" gives "gz" here and "a.tar" from
    // GetFileTitle.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = ExtensionDot(name);
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    if (m_hWnd)
        return m_strFolder;
    const CString path = GetPathName();
    CString folder = path.Left(path.GetLength() - FilePart(path).GetLength());
    // Example: "/tmp/a.txt" gives "/tmp/" and then "/tmp"; "/a" gives "/", which keeps its
    // separator.
    if (folder.GetLength() > 1 && IsSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// CFontDialog

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf{}, m_lf{}
{
    m_nBuiltinTemplate = AFX_IDD_FONTDIALOG;
    m_cf.lStructSize = sizeof(CHOOSEFONT);
    m_cf.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_cf.hDC = pdcPrinter;
    // lpLogFont starts at m_lf; a caller that points it elsewhere gets the result copied there by
    // DoModal.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags | CF_ENABLEHOOK;
    m_cf.nSizeMin = 1;
    m_cf.nSizeMax = 72;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Forces a terminating null into the copied face name whatever the caller's buffer held.
        m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    LastError() = 0;
    if (m_cf.lStructSize != sizeof(CHOOSEFONT)) {
        LastError() = CDERR_STRUCTSIZE;
        return IDCANCEL;
    }
    m_pfnHookProc = (m_cf.Flags & CF_ENABLEHOOK) ? m_cf.lpfnHook : nullptr;
    m_strHostTemplate = (m_cf.Flags & CF_ENABLETEMPLATE) && m_cf.lpTemplateName ? m_cf.lpTemplateName : "";
    const INT_PTR result = AfxGetBackend()->DoFontDialog(*this);
    // The copy-back happens only on IDOK and only when lpLogFont is not m_lf itself.
    if (result == IDOK && m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        *m_cf.lpLogFont = m_lf;
    return result;
}

std::vector<CString> CFontDialog::GetFaceNames() const
{
    return AfxGetBackend()->GetFontFaces();
}

BOOL CFontDialog::OnInitDialog()
{
    const LOGFONT* init = (m_cf.Flags & CF_INITTOLOGFONTSTRUCT) && m_cf.lpLogFont ? m_cf.lpLogFont : nullptr;
    // The caller's LOGFONT is read again here, so edits made between construction and DoModal are
    // used.
    if (init && init != &m_lf)
        m_lf = *init;
    if (auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACES))) {
        for (const CString& face : GetFaceNames())
            if (!face.IsEmpty() && faces->FindStringExact(-1, face) < 0)
                faces->AddString(face);
        // With no faces at all the run ends as cancelled with CFERR_NOFONTS recorded.
        if (faces->GetCount() == 0) {
            LastError() = CFERR_NOFONTS;
            MessageBox("There are no fonts installed.", "Font", MB_OK | MB_ICONEXCLAMATION);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        if (init) {
            const int i = faces->FindStringExact(-1, init->lfFaceName);
            if (i >= 0)
                faces->SetCurSel(i);
        }
    }
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_STYLES))) {
        for (const char* s : kStyles)
            styles->AddString(s);
        // Weights of 600 and above count as bold: weight 700 with italic gives index 3, "Bold
        // Italic".
        styles->SetCurSel(init ? (init->lfWeight >= 600 ? 2 : 0) + (init->lfItalic ? 1 : 0) : 0);
    }
    if (init && init->lfHeight != 0) {
        CDC ic;
        ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        // A LOGFONT height is in pixels; at 96 pixels per inch a height of -16 gives MulDiv(16,
        // 72, 96) = 12 points.
        m_nInitialPoints = MulDiv(std::abs(init->lfHeight), 72, ic.GetDeviceCaps(LOGPIXELSY));
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZES))) {
        for (int size : kSizes)
            if (size >= m_cf.nSizeMin && size <= m_cf.nSizeMax) {
                CString text;
                text.Format("%d", size);
                sizes->AddString(text);
            }
        CString text;
        text.Format("%d", m_nInitialPoints);
        const int i = sizes->FindStringExact(-1, text);
        if (i >= 0)
            sizes->SetCurSel(i);
        // The text is set even when the size is not in the list, since the size combo accepts
        // typed values.
        sizes->SetWindowText(text);
    }
    UpdateSample();
    CDialog::OnInitDialog();
    CallHook(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&m_cf));
    return TRUE;
}

BOOL CFontDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FONT_FACES && HIWORD(wParam) == CBN_SELCHANGE) {
        UpdateSample();
        return TRUE;
    }
    return CCommonDialog::OnCommand(wParam, lParam);
}

void CFontDialog::UpdateSample()
{
    auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACES));
    CWnd* sample = GetDlgItem(IDC_FONT_SAMPLE);
    // Does nothing until a face is selected; only the face is taken from the dialog, while size
    // and style come from m_lf as it stands.
    if (!faces || !sample || faces->GetCurSel() < 0)
        return;
    CString face;
    faces->GetLBText(faces->GetCurSel(), face);
    LOGFONT lf = m_lf;
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // The previous sample font is deleted before a new one is created, so only one is held at a
    // time.
    m_sampleFont.DeleteObject();
    m_sampleFont.CreateFontIndirect(&lf);
    sample->SetFont(&m_sampleFont);
}

void CFontDialog::OnOK()
{
    auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACES));
    CString face;
    if (faces && faces->GetCurSel() >= 0)
        faces->GetLBText(faces->GetCurSel(), face);
    if (face.IsEmpty()) {
        MessageBox("There is no font with that name.\nChoose a font from the list of fonts.", "Font",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    BOOL bNumber = TRUE;
    // Without a size control, bNumber stays TRUE and the initial size is used.
    const int points = GetDlgItem(IDC_FONT_SIZES) ? static_cast<int>(GetDlgItemInt(IDC_FONT_SIZES, &bNumber, TRUE))
                                                  : m_nInitialPoints;
    if (!bNumber) {
        MessageBox("Size must be a number.", "Font", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (points < m_cf.nSizeMin || points > m_cf.nSizeMax) {
        CString text;
        text.Format("Size must be between %d and %d points.", m_cf.nSizeMin, m_cf.nSizeMax);
        MessageBox(text, "Font", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int style = (m_lf.lfWeight >= 600 ? 2 : 0) + (m_lf.lfItalic ? 1 : 0);
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_STYLES)))
        style = std::max(0, styles->GetCurSel());
    CDC ic;
    ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // The negative height asks for character height: 12 points at 96 pixels per inch gives
    // -MulDiv(12, 96, 72) = -16.
    m_lf.lfHeight = -MulDiv(points, ic.GetDeviceCaps(LOGPIXELSY), 72);
    m_lf.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    m_lf.lfItalic = (style & 1) ? 1 : 0;
    std::memset(m_lf.lfFaceName, 0, sizeof(m_lf.lfFaceName));
    std::strncpy(m_lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // iPointSize is in tenths of a point, so 12 points is stored as 120.
    m_cf.iPointSize = points * 10;
    EndDialog(IDOK);
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const
{
    return m_lf.lfFaceName;
}
