// The common dialogs (file and font) run from their built-in templates under
// scripts, host templates and hooks, CommDlgExtendedError, and the back-end
// services they and the desktop controls use: DPI, the folder picker,
// MessageBeep, the mouse (hover, capture, cursor), reflected notifications,
// subclassing and run-time class names.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/commdlgXXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array; the
        // directory is removed with everything in it on destruction.
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const std::string& Path() const { return m_path; }
    // Creates a one-character file, enough for existence checks.
    void Touch(const char* name) const { std::ofstream(m_path + "/" + name) << "x"; }

private:
    std::string m_path;
};

// Description and pattern alternate, separated by '|', and the list ends with "||"; three filters.
const char* const kSaveFilter = "FASTA (*.aa)|*.aa|GenBank (*.gb)|*.gb|All files (*.*)|*.*||";

class TypeWatcher : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    std::vector<DWORD> m_indexes;
    CString m_strTitleSeen;

protected:
    void OnTypeChange() override
    {
        // m_ofn.nFilterIndex counts from 1, while GetFilterDescription and the combo box count
        // from 0.
        m_indexes.push_back(m_ofn.nFilterIndex);
        m_strTitleSeen = GetFileTitle();
    }
};

using CommonDialogTest = UiTest;

TEST_F(CommonDialogTest, FileDialogParsesFilterPairsAndTracksTheTypeList)
{
    TempDir dir;
    // FALSE makes a save dialog, whose caption the script checks as "Save As".
    TypeWatcher dlg(FALSE, "aa", "seq1.aa", OFN_OVERWRITEPROMPT, kSaveFilter);
    dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
    ASSERT_EQ(dlg.GetFilterCount(), 3);
    EXPECT_EQ(dlg.GetFilterDescription(1), "GenBank (*.gb)");
    EXPECT_EQ(dlg.GetFilterPattern(2), "*.*");
    m_ui.ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Call([](CDialog& d) {
                                              auto* types = static_cast<CComboBox*>(d.GetDlgItem(IDC_FILE_TYPES));
                                              EXPECT_EQ(types->GetCount(), 3);
                                              EXPECT_EQ(types->GetCurSel(), 0);
                                              CString caption;
                                              d.GetWindowText(caption);
                                              EXPECT_EQ(caption, "Save As");
                                          }),
                                          Dlg::Select(IDC_FILE_TYPES, 1), Dlg::SetText(IDC_FILE_NAME, "other"),
                                          Dlg::OK()});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Selecting combo item 1 raises exactly one type change, with nFilterIndex 2. The title seen
    // then is still "seq1", because the name is typed in the next step.
    EXPECT_EQ(dlg.m_indexes, std::vector<DWORD>{2});
    EXPECT_EQ(dlg.m_strTitleSeen, "seq1");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    // No extension typed: the default extension is added.
    EXPECT_EQ(dlg.GetPathName(), CString(dir.Path().c_str()) + "/other.aa");
    // "other" had no extension, so the default "aa" was appended.
    EXPECT_EQ(dlg.GetFileName(), "other.aa");
    EXPECT_EQ(dlg.GetFileExt(), "aa");
    EXPECT_EQ(dlg.GetFileTitle(), "other");
    EXPECT_EQ(dlg.GetFolderPath(), CString(dir.Path().c_str()));
    // The file name starts one character past the folder, after the separating slash.
    EXPECT_EQ(dlg.m_ofn.nFileOffset, dir.Path().size() + 1);
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFileTitle), "other.aa");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(m_ui.ScriptErrors().empty());
}

TEST_F(CommonDialogTest, FileDialogChecksOfOK)
{
    TempDir dir;
    dir.Touch("old.gb");
    struct Case {
        const char* name;
        BOOL bOpen;
        DWORD flags;
        const char* typed;
        std::vector<int> answers;  // message boxes
        INT_PTR result;
        const char* firstBox;  // text of the first message box, or ""
    };
    const Case cases[] = {
        {"overwrite refused then accepted", FALSE, OFN_OVERWRITEPROMPT, "old.gb", {IDNO, IDYES}, IDOK,
         "old.gb already exists.\nDo you want to replace it?"},
        {"no prompt without the flag", FALSE, 0, "old.gb", {}, IDOK, ""},
        {"open needs an existing file", TRUE, OFN_FILEMUSTEXIST, "missing.gb", {}, IDCANCEL,
         "missing.gb\nFile not found.\nCheck the file name and try again."},
        {"open of an existing file", TRUE, OFN_FILEMUSTEXIST, "old.gb", {}, IDOK, ""},
        {"path must exist", FALSE, OFN_PATHMUSTEXIST, "nowhere/x.gb", {}, IDCANCEL,
         "x.gb\nPath does not exist.\nCheck the path and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared so MessageBoxes()[0] belongs to the current case.
        m_ui.ClearRecords();
        CFileDialog dlg(c.bOpen, nullptr, nullptr, c.flags, kSaveFilter);
        dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
        // Answers are consumed in order, one per message box.
        for (int a : c.answers)
            m_ui.ScriptMessageBox(a);
        DialogScript script{Dlg::SetText(IDC_FILE_NAME, c.typed)};
        // One OK per scripted answer, and at least one. A refused overwrite (IDNO) returns to the
        // dialog, so the first case needs a second OK for its IDYES.
        for (size_t i = 0; i < std::max<size_t>(1, c.answers.size()); ++i)
            script.push_back(Dlg::OK());
        m_ui.ScriptDialog(AFX_IDD_FILEDIALOG, script);
        EXPECT_EQ(dlg.DoModal(), c.result);
        if (*c.firstBox) {
            ASSERT_FALSE(m_ui.MessageBoxes().empty());
            EXPECT_EQ(m_ui.MessageBoxes()[0].strText, c.firstBox);
            EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(m_ui.MessageBoxes().empty());
        }
        if (c.result == IDOK) {
            // On success the typed name is resolved against the initial folder.
            EXPECT_EQ(dlg.GetPathName(), CString((dir.Path() + "/" + c.typed).c_str()));
        }
    }
}

TEST_F(CommonDialogTest, FileDialogResultTooLongForTheCallersBuffer)
{
    char small[8] = "";
    CFileDialog dlg(FALSE);
    dlg.m_ofn.lpstrFile = small;
    dlg.m_ofn.nMaxFile = sizeof small;
    dlg.m_ofn.lpstrInitialDir = "/tmp";
    m_ui.ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::SetText(IDC_FILE_NAME, "a-long-name.txt"), Dlg::OK()});
    // The full path cannot fit in 8 bytes, so the dialog fails with FNERR_BUFFERTOOSMALL and
    // leaves the caller's buffer untouched.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_STREQ(small, "");
}

LOGFONT MakeLogFont(const char* face, LONG height, LONG weight, BYTE italic)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // snprintf truncates the face name to LF_FACESIZE and always terminates it.
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return lf;
}

// Globals, because a hook is a plain function pointer with no object to hold state; they are reset
// before each use.
UINT g_hookMessages = 0;
LPARAM g_hookInitParam = 0;
UINT_PTR CountingHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    EXPECT_TRUE(dynamic_cast<CFontDialog*>(CWnd::FromHandle(hWnd)) != nullptr);
    ++g_hookMessages;
    if (message == WM_INITDIALOG)
        g_hookInitParam = lParam;
    // Returning 0 leaves every message to the dialog's own handling, as in the Win32 hook
    // convention.
    return 0;
}

TEST_F(CommonDialogTest, FontDialogStartsFromTheLogFontAndFillsItOnOK)
{
    m_ui.SetFontFaces({"Zeta Mono", "Courier New", "Arial"});
    m_ui.SetScreenDpi(120, 120);
    // A height of -15 at 120 dpi is 15 * 72 / 120 = 9 points, which the size box must show.
    LOGFONT lf = MakeLogFont("Courier New", -15, FW_BOLD, 1);  // 9 points at 120 dpi
    CFontDialog dlg(&lf, CF_SCREENFONTS);
    dlg.m_cf.lpfnHook = CountingHook;
    g_hookMessages = 0;
    g_hookInitParam = 0;
    m_ui.ScriptDialog(AFX_IDD_FONTDIALOG, {Dlg::Call([](CDialog& d) {
                                              auto* faces = static_cast<CComboBox*>(d.GetDlgItem(IDC_FONT_FACES));
                                              ASSERT_EQ(faces->GetCount(), 3);
                                              CString s;
                                              faces->GetLBText(0, s);
                                              EXPECT_EQ(s, "Arial");  // sorted
                                              faces->GetLBText(faces->GetCurSel(), s);
                                              EXPECT_EQ(s, "Courier New");
                                              EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_FONT_STYLES))
                                                            ->GetCurSel(),
                                                        3);  // Bold Italic
                                              d.GetDlgItemText(IDC_FONT_SIZES, s);
                                              EXPECT_EQ(s, "9");
                                          }),
                                          Dlg::SelectString(IDC_FONT_FACES, "Zeta"), Dlg::Select(IDC_FONT_STYLES, 1),
                                          Dlg::SetText(IDC_FONT_SIZES, "12"), Dlg::OK()});
    // The script picks the face starting with "Zeta", selects style 1 and types size 12 before OK.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // WM_INITDIALOG carries the address of the dialog's own m_cf.
    EXPECT_EQ(g_hookInitParam, reinterpret_cast<LPARAM>(&dlg.m_cf));
    EXPECT_GT(g_hookMessages, 1u);
    LOGFONT out{};
    dlg.GetCurrentFont(&out);
    EXPECT_STREQ(out.lfFaceName, "Zeta Mono");
    // 12 points at 120 dpi is 12 * 120 / 72 = 20 pixels; a negative height denotes character
    // height.
    EXPECT_EQ(out.lfHeight, -20);  // 12 points at 120 dpi
    EXPECT_EQ(out.lfWeight, FW_NORMAL);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_EQ(out.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);  // kept from the initial record
    // GetSize reports tenths of a point, so 120 means 12 points.
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_EQ(dlg.GetFaceName(), "Zeta Mono");
}

TEST_F(CommonDialogTest, FontDialogRefusesABadSizeAndMissingHostTemplate)
{
    CFontDialog dlg;
    m_ui.ScriptMessageBox(IDOK);
    // Each bad size shows a box and keeps the dialog open. Only the first box has a scripted
    // answer, and once the steps run out the dialog ends with IDCANCEL.
    m_ui.ScriptDialog(AFX_IDD_FONTDIALOG, {Dlg::SelectString(IDC_FONT_FACES, "Terminal"),
                                          Dlg::SetText(IDC_FONT_SIZES, "big"), Dlg::OK(),
                                          Dlg::SetText(IDC_FONT_SIZES, "99"), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Size must be a number.");
    EXPECT_EQ(m_ui.MessageBoxes()[1].strText, "Size must be between 1 and 72 points.");
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    CFontDialog hosted;
    hosted.m_cf.Flags |= CF_ENABLETEMPLATE;
    hosted.m_cf.lpTemplateName = "IDD_NO_SUCH_TEMPLATE";
    EXPECT_EQ(hosted.DoModal(), IDCANCEL);
    // A template name that cannot be found ends the dialog at once with CDERR_FINDRESFAILURE.
    EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);

    // Host resources are registered under "host", so the font dialog can find IDD_MYFONT there.
    AfxRegisterHostResources(R"rc(
IDD_MYFONT DIALOG 0, 0, 100, 60
CAPTION "Pick"
BEGIN
    COMBOBOX 1136,5,5,60,40,CBS_DROPDOWNLIST | CBS_SORT
    DEFPUSHBUTTON "OK",1,5,40,40,14
END
)rc",
                             "host");
    CFontDialog mine;
    mine.m_cf.Flags |= CF_ENABLETEMPLATE;
    mine.m_cf.lpTemplateName = "IDD_MYFONT";
    m_ui.ScriptDialog("IDD_MYFONT", {Dlg::SelectString(IDC_FONT_FACES, "Fixedsys"), Dlg::OK()});
    ASSERT_EQ(mine.DoModal(), IDOK);  // no size box: 10 points
    EXPECT_EQ(mine.GetFaceName(), "Fixedsys");
    // 100 tenths of a point: with no size control, the size falls back to 10 points.
    EXPECT_EQ(mine.GetSize(), 100);
}

TEST_F(CommonDialogTest, DeviceCapsFolderPickerAndBeepComeFromTheBackEnd)
{
    CDC ic;
    ASSERT_TRUE(ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(ic.GetDeviceCaps(LOGPIXELSX), 96);
    m_ui.SetScreenDpi(96, 120);
    // The same device context sees the new DPI, so the value is read from the back end on each
    // call, with x and y kept separately.
    EXPECT_EQ(ic.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(ic.GetDeviceCaps(LOGPIXELSY), 120);

    CString folder = "start";
    CBackend* ui = AfxGetBackend();
    EXPECT_EQ(ui->BrowseForFolder(nullptr, "", "", folder), CBackend::FolderCancelled);  // unscripted
    m_ui.ScriptFolderPicker(CBackend::FolderChosen, "/data/run1");
    m_ui.ScriptFolderPicker(CBackend::FolderUnavailable);
    // Scripted answers are consumed in the order they were queued.
    EXPECT_EQ(ui->BrowseForFolder(nullptr, "", "", folder), CBackend::FolderChosen);
    EXPECT_EQ(folder, "/data/run1");
    EXPECT_EQ(ui->BrowseForFolder(nullptr, "", "", folder), CBackend::FolderUnavailable);
    // An unavailable result leaves the folder from the previous call unchanged.
    EXPECT_EQ(folder, "/data/run1");
    // The unscripted call counts as shown too.
    EXPECT_EQ(m_ui.FolderPickersShown(), 3);

    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(m_ui.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    // 12 * 120 / 72 = 20. -15 / 2 = -7.5 rounds away from zero to -8, and a zero divisor gives -1.
    EXPECT_EQ(MulDiv(12, 120, 72), 20);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// A static control class that takes its set-up in PreSubclassWindow and
// answers reflected notifications, hover and cursor queries.
class LinkLike : public CStatic {
public:
    int m_nPreSubclass = 0;
    int m_nClicks = 0;
    std::vector<CPoint> m_moves;

    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        // Adds SS_NOTIFY so the control sends STN_CLICKED; control 301 has no such style in its
        // template.
        ModifyStyle(0, SS_NOTIFY);
    }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Returning TRUE stops the parent's handling, so a click on 301 counts here and never
        // reaches LinkDialog::OnCommand.
        if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
            ++m_nClicks;
            return TRUE;
        }
        if (message == WM_CTLCOLOR) {
            auto* dc = reinterpret_cast<CDC*>(wParam);
            EXPECT_EQ(lParam, static_cast<LPARAM>(CTLCOLOR_STATIC));
            // Answering the reflected color request supplies text color, mode and brush;
            // AfxGetControlColors reads these back in the test.
            dc->SetTextColor(RGB(0, 0, 238));
            dc->SetBkMode(TRANSPARENT);
            *pResult = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return TRUE;
        }
        return CStatic::OnChildNotify(message, wParam, lParam, pResult);
    }
    void OnMouseMove(UINT, CPoint point) override
    {
        m_moves.push_back(point);
        CRect r;
        GetClientRect(&r);
        // Capture is taken when the pointer enters and released when it leaves; while captured, a
        // move outside still arrives here, which is how the second move is recorded.
        if (!r.PtInRect(point))
            ReleaseCapture();
        else if (GetCapture() != this)
            SetCapture();
    }
    BOOL OnSetCursor(CWnd*, UINT, UINT) override
    {
        ::SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
};

class LinkDialog : public CDialog {
public:
    LinkDialog() : CDialog(300) {}
    LinkLike m_link;
    int m_nParentClicks = 0;
    BOOL OnInitDialog() override
    {
        // Subclassing runs PreSubclassWindow once, before the base OnInitDialog.
        m_link.SubclassDlgItem(301, this);
        return CDialog::OnInitDialog();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only 302 has SS_NOTIFY in the template, so only its clicks reach the parent; the click
        // on 303 becomes a script error instead.
        if (HIWORD(wParam) == STN_CLICKED && LOWORD(wParam) == 302) {
            ++m_nParentClicks;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST_F(CommonDialogTest, ReflectionHoverCaptureAndCursor)
{
    AfxRegisterResources(R"rc(
300 DIALOG 0, 0, 200, 100
BEGIN
    LTEXT "Home page",301,8,8,80,8
    LTEXT "plain",302,8,30,80,8,SS_NOTIFY
    LTEXT "mute",303,8,50,80,8
    DEFPUSHBUTTON "OK",1,140,80,50,14
END
)rc",
                         "test");
    LinkDialog dlg;
    // Control 301 spans 80 by 8 dialog units, which the expected centre (70, 8) shows to be 140 by
    // 16 pixels. Its origin in the dialog is therefore (14, 16), so the dialog point (150, 5)
    // arrives as (136, -11).
    m_ui.ScriptDialog(300, {Dlg::Click(301), Dlg::Click(302), Dlg::Click(303), Dlg::Hover(301),
                            Dlg::Call([](CDialog& d) {
                                auto& link = static_cast<LinkDialog&>(d).m_link;
                                EXPECT_EQ(CWnd::GetCapture(), &link);
                                EXPECT_STREQ(AfxCursorName(GetCursor()), "hand");
                                CDC dc;
                                // The colors come from the control's reflected handler; 302 has
                                // none, so the result is null.
                                EXPECT_EQ(AfxGetControlColors(&link, dc), GetStockObject(NULL_BRUSH));
                                EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 238));
                                EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
                                CDC other;
                                EXPECT_EQ(AfxGetControlColors(d.GetDlgItem(302), other), nullptr);
                            }),
                            Dlg::HoverAt(150, 5), Dlg::Call([](CDialog& d) {
                                // The move outside released the capture.
                                EXPECT_EQ(CWnd::GetCapture(), nullptr);
                                (void)d;
                            }),
                            Dlg::Hover(302), Dlg::OK()});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_link.m_nPreSubclass, 1);
    EXPECT_EQ(dlg.m_link.m_nClicks, 1);
    EXPECT_EQ(dlg.m_nParentClicks, 1);
    ASSERT_EQ(dlg.m_link.m_moves.size(), 2u);
    EXPECT_EQ(dlg.m_link.m_moves[0], CPoint(70, 8));       // centre, in its own coordinates
    EXPECT_EQ(dlg.m_link.m_moves[1], CPoint(150 - 14, 5 - 16));  // outside, through the capture
    EXPECT_STREQ(AfxCursorName(GetCursor()), "arrow");  // 302 does not answer WM_SETCURSOR
    // The single error is the click on 303, which has no SS_NOTIFY.
    ASSERT_EQ(m_ui.ScriptErrors().size(), 1u);
    EXPECT_NE(m_ui.ScriptErrors()[0].Find("without SS_NOTIFY"), -1);
}

TEST_F(CommonDialogTest, RuntimeClassNames)
{
    CFileDialog file(TRUE);
    CFontDialog font;
    EXPECT_STREQ(file.GetRuntimeClass()->m_lpszClassName, "CFileDialog");
    // The chain runs CFileDialog, then CCommonDialog, then CDialog, so IsKindOf matches base
    // classes but not sibling classes.
    EXPECT_EQ(file.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CCommonDialog));
    EXPECT_TRUE(font.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_FALSE(font.IsKindOf(RUNTIME_CLASS(CFileDialog)));
    EXPECT_STREQ(RUNTIME_CLASS(CCommonDialog)->m_pBaseClass->m_lpszClassName, "CDialog");
}

}  // namespace
