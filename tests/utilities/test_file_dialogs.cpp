// HVFileDialog's type-change rule (over filters of the plain form and the
// conversion library's real export filter), HVBrowseForFolder, and
// HVFolderDialog's three outcomes.
#include <algorithm>
#include <string>

#include "UtilitiesTestSupport.h"
#include "conversion/Seqio.h"
#include "utilities/HVBrowseForFolder.h"
#include "utilities/HVFileDialog.h"
#include "utilities/HVFolderDialog.h"

namespace {

// Makes the protected static FilterExtension callable and keeps HVFileDialog's constructors.
class TestFileDialog : public HVFileDialog {
public:
    using HVFileDialog::FilterExtension;
    using HVFileDialog::HVFileDialog;
};

// "a|b|c|d||" in OPENFILENAME form.
std::string Pairs(std::string filter)
{
    // Each '|' becomes a NUL, so the trailing "||" gives the double NUL that ends an OPENFILENAME
    // filter list.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    return filter;
}

using FileDialogTest = HvuUiTest;

// The index is 1-based over description and pattern pairs. The extension comes from the first
// pattern of the chosen pair, without its '*', and never from the description. Wildcard patterns,
// index 0, an index past the last pair and a pair with no pattern all give empty text.
TEST_F(FileDialogTest, ExtensionOfTheChosenFilterEntry)
{
    struct Case {
        const char* filter;
        DWORD index;
        const char* extension;
    };
    const Case cases[] = {
        {"FASTA (*.aa)|*.aa|GenBank (*.gb)|*.gb||", 2, ".gb"},
        {"FASTA (*.aa)|*.aa|GenBank (*.gb)|*.gb||", 1, ".aa"},
        {"FASTA (Sequin) (*.nt)|*.nt|FASTA (Strict) (*.aa;*.nt)|*.aa;*.nt||", 1, ".nt"},
        {"FASTA (Sequin) (*.nt)|*.nt|FASTA (Strict) (*.aa;*.nt)|*.aa;*.nt||", 2, ".aa"},  // the first pattern
        {"Plain text|*.txt||", 1, ".txt"},                                              // no group: the pattern
        {"All files (*.*)|*.*||", 1, ""},                                               // wildcard
        {"Any (*)|*||", 1, ""},
        {"FASTA (*.aa)|*.aa||", 2, ""},  // no such entry
        {"FASTA (*.aa)|*.aa||", 0, ""},
        {"Broken (*.aa|", 1, ""},  // a description without its pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " #" << c.index);
        const std::string filter = Pairs(c.filter);
        EXPECT_EQ(TestFileDialog::FilterExtension(filter.c_str(), c.index), c.extension);
    }
    // A null filter gives empty text too.
    EXPECT_EQ(TestFileDialog::FilterExtension(nullptr, 1), "");
}

// The index (1-based) of the entry whose description starts with `name`.
DWORD EntryOf(const CFileDialog& dlg, const char* name)
{
    // Descriptions are counted from 0 but nFilterIndex from 1, hence i + 1; 0 means no entry
    // matched.
    for (int i = 0; i < dlg.GetFilterCount(); ++i)
        if (dlg.GetFilterDescription(i).Find(name) == 0)
            return static_cast<DWORD>(i + 1);
    return 0;
}

// Choosing a type in the save dialog swaps the typed name's extension for that type's; "All files"
// keeps the name, and an empty name stays empty.
TEST_F(FileDialogTest, ChoosingATypeRenamesTheTypedName)
{
    TempFolder dir;
    struct Case {
        const char* filter;
        const char* typed;
        const char* type;  // description chosen
        const char* shown;
    };
    CSeqio seqio;
    // The cases rely on this export filter having entries that start with "FASTA (Sequin)",
    // "GenBank" and "All files"; ASSERT_GT below catches a missing one.
    const CString exportFilter = seqio.GetFilterString(FORMAT_WRITE, 0, 1);
    const Case cases[] = {
        {"FASTA (*.aa)|*.aa|GenBank (*.gb)|*.gb||", "seq1.aa", "GenBank", "seq1.gb"},
        {exportFilter, "seq1.gb", "FASTA (Sequin)", "seq1.nt"},
        {exportFilter, "seq1.nt", "GenBank", "seq1.gb"},
        {exportFilter, "seq1.nt", "All files", "seq1.nt"},
        {exportFilter, "", "GenBank", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " -> " << c.type);
        HVFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, c.filter);
        // m_ofn keeps only the pointer, so dir must outlive DoModal; both live in this scope.
        dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
        const DWORD entry = EntryOf(dlg, c.type);
        ASSERT_GT(entry, 0u);
        CString shown;
        // Types the name, selects the type (the list counts from 0, hence entry - 1), reads the
        // name field while the dialog is open, then cancels.
        m_ui.ScriptDialog(AFX_IDD_FILEDIALOG,
                          {Dlg::SetText(IDC_FILE_NAME, c.typed), Dlg::Select(IDC_FILE_TYPES, static_cast<int>(entry) - 1),
                           Dlg::Call([&](CDialog& d) { d.GetDlgItemText(IDC_FILE_NAME, shown); }), Dlg::Cancel()});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.shown);
        // nFilterIndex still records the chosen type although the dialog was cancelled.
        EXPECT_EQ(dlg.m_ofn.nFilterIndex, entry);
    }
    // Script steps that could not be carried out are recorded; there must be none.
    EXPECT_TRUE(m_ui.ScriptErrors().empty());
}

TEST_F(FileDialogTest, BrowseForFolderIsAPlainFileDialog)
{
    TempFolder dir;
    dir.Write("a.txt", "x");
    HVBrowseForFolder dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Text (*.txt)|*.txt||");
    dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
    m_ui.ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Call([](CDialog& d) {
                                              // A typed character is passed on and leaves the file
                                              // list as it was.
                                              d.SendMessage(WM_CHAR, 'a', 1);  // passed on, nothing else
                                              auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FILE_LIST));
                                              EXPECT_EQ(list->GetCount(), 1);
                                          }),
                                          Dlg::Select(IDC_FILE_LIST, 0), Dlg::OK()});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFileName(), "a.txt");
    // Its runtime class has its own name and CFileDialog as its direct base.
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "HVBrowseForFolder");
    EXPECT_EQ(dlg.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CFileDialog));
    HVFileDialog file(TRUE);
    EXPECT_STREQ(file.GetRuntimeClass()->m_lpszClassName, "HVFileDialog");
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CCommonDialog)));
}

TEST_F(FileDialogTest, FolderDialogOutcomes)
{
    // Serves as the main window while the folder dialog runs; m_pMainWnd is cleared at the end
    // because mainWnd dies with the test.
    CWnd mainWnd;
    mainWnd.CreateEx(0, "Main", "Main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    m_app.m_pMainWnd = &mainWnd;
    HVFolderDialog folder("/start", "second");
    // With no scripted answer the picker counts as cancelled: Show returns 0 and the starting
    // folder stays.
    EXPECT_EQ(folder.Show(), 0);  // unscripted: cancelled
    EXPECT_EQ(folder.GetFolderName(), "/start");
    m_ui.ScriptFolderPicker(CBackend::FolderChosen, "/data/run 1");
    EXPECT_EQ(folder.Show(), 1);
    EXPECT_EQ(folder.GetFolderName(), "/data/run 1");
    // Copy construction and assignment both carry over the chosen folder.
    HVFolderDialog copy(folder);
    HVFolderDialog assigned("x", "y");
    assigned = folder;
    EXPECT_EQ(copy.GetFolderName(), "/data/run 1");
    EXPECT_EQ(assigned.GetFolderName(), "/data/run 1");
    // A picker that cannot be shown makes Show return 0, keeps the folder and shows one error box.
    m_ui.ScriptFolderPicker(CBackend::FolderUnavailable);
    EXPECT_EQ(folder.Show(), 0);
    EXPECT_EQ(folder.GetFolderName(), "/data/run 1");
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Failed to create dialog");
    EXPECT_EQ(m_ui.MessageBoxes()[0].strCaption, "Halvorsk");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), MB_ICONERROR);
    // Each of the three Show calls counts, the failed one included.
    EXPECT_EQ(m_ui.FolderPickersShown(), 3);
    m_app.m_pMainWnd = nullptr;
}

}  // namespace
