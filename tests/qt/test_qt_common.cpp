// The file dialog and the folder picker as the user sees them: Qt's own
// (non-native) QFileDialog, driven here as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform-qt/QtBackend.h"
#include "platform/CommonDialogs.h"
#include "platform/afx.h"

namespace
{

// Gives each test a fresh, empty directory under gtest's temporary directory. The process id in
// the path keeps two running test binaries apart, and removing the directory first clears whatever
// an earlier run of the same test left there.
std::string Scratch(const char* name)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("tesselon_qt_common-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Acts on each file dialog (or folder picker) that comes up, in turn.
class FileDialogDriver
{
public:
    // Each widget the back end reports as shown that is a QFileDialog gets the next action in the
    // list. Other widgets, and file dialogs after the last action, are left alone and not counted.
    // The hook captures this, so the driver has to stay alive while DoModal or BrowseForFolder
    // runs.
    FileDialogDriver(QtBackend& ui, std::vector<std::function<void(QFileDialog&)>> actions)
        : m_ui(ui), m_actions(std::move(actions))
    {
        m_ui.SetShownHook([this](QWidget& w, const CString&) {
            auto* fd = qobject_cast<QFileDialog*>(&w);
            if (fd == nullptr || m_next >= m_actions.size())
                return;
            ++m_nSeen;
            m_actions[m_next++](*fd);
        });
    }
    // Clearing the hook on destruction keeps a later dialog from calling into a driver that no
    // longer exists.
    ~FileDialogDriver() { m_ui.SetShownHook(nullptr); }
    int Seen() const { return m_nSeen; }

private:
    QtBackend& m_ui;
    std::vector<std::function<void(QFileDialog&)>> m_actions;
    // m_next indexes the action for the next file dialog, and m_nSeen counts the dialogs acted on.
    // Tests compare that count with how many times a dialog should have come up.
    size_t m_next = 0;
    int m_nSeen = 0;
};

class QtCommonDialogs : public ::testing::Test
{
protected:
    // Members are built in this order, so the app exists before the back end and ScopedBackend
    // wraps ui for the whole test; they are destroyed in reverse.
    CWinApp app{"Tesselon"};
    QtBackend ui;
    ScopedBackend use{ui};
};

TEST_F(QtCommonDialogs, OpenDialogIsQFileDialogWithTheFiltersAndFolder)
{
    const std::string dir = Scratch("open");
    std::ofstream(dir + "/a.fasta") << ">a\nACGT\n";
    std::ofstream(dir + "/b.txt") << "text\n";
    QStringList filters;
    QString folder;
    bool native = true;
    FileDialogDriver driver(ui, {[&](QFileDialog& fd) {
        filters = fd.nameFilters();
        folder = fd.directory().absolutePath();
        native = !fd.testOption(QFileDialog::DontUseNativeDialog);
        // Choosing the second filter (index 1 in Qt's list) lets the test see that nFilterIndex
        // comes back counted from 1, as 2.
        fd.selectNameFilter(filters.value(1));
        fd.selectFile(QString::fromStdString(dir + "/a.fasta"));
        static_cast<QDialog&>(fd).accept();
    }});
    CFileDialog dlg(TRUE, "fasta", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "Text (*.txt)|*.txt|FASTA (*.fasta;*.fa)|*.fasta;*.fa||");
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_FALSE(native);
    // Each MFC description and pattern pair becomes one Qt filter: the description as it stands,
    // then the patterns in parentheses with ';' turned into spaces.
    EXPECT_EQ(filters, (QStringList{"Text (*.txt) (*.txt)", "FASTA (*.fasta;*.fa) (*.fasta *.fa)"}));
    // The dialog must open in the canonical form of the initial folder.
    EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(dir).string());
    EXPECT_EQ(dlg.GetPathName(), CString((dir + "/a.fasta").c_str()));
    EXPECT_EQ(dlg.GetFileExt(), "fasta");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
}

TEST_F(QtCommonDialogs, SaveOverAnExistingFileAsksAndNoChoosesAgainCancelEnds)
{
    const std::string dir = Scratch("save");
    std::ofstream(dir + "/old.fasta") << ">a\nACGT\n";
    // The one scripted answer declines the overwrite prompt for old.fasta, so DoModal shows the
    // file dialog again. The second action then names a new file, giving two dialogs seen and one
    // message box.
    ui.ScriptMessageBox(IDNO);  // "... already exists. Do you want to replace it?"
    FileDialogDriver driver(ui, {[&](QFileDialog& fd) {
                                 fd.selectFile(QString::fromStdString(dir + "/old.fasta"));
                                 static_cast<QDialog&>(fd).accept();
                             },
                             [&](QFileDialog& fd) {
                                 fd.selectFile(QString::fromStdString(dir + "/new.fasta"));
                                 static_cast<QDialog&>(fd).accept();
                             }});
    CFileDialog dlg(FALSE, "fasta", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "FASTA (*.fasta)|*.fasta||");
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(driver.Seen(), 2);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].nAnswer, IDNO);
    EXPECT_EQ(dlg.GetPathName(), CString((dir + "/new.fasta").c_str()));

    // The first driver has used both its actions, so only this driver's reject acts on the new
    // dialog.
    FileDialogDriver cancel(ui, {[](QFileDialog& fd) { fd.reject(); }});
    CFileDialog again(FALSE, "fasta", nullptr, OFN_OVERWRITEPROMPT, "FASTA (*.fasta)|*.fasta||");
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(QtCommonDialogs, FolderPickerIsTheDirectoryModeAndScriptsStillAnswer)
{
    const std::string dir = Scratch("folder");
    std::filesystem::create_directories(dir + "/inner");
    bool dirsOnly = false;
    FileDialogDriver driver(ui, {[&](QFileDialog& fd) {
        dirsOnly = fd.fileMode() == QFileDialog::Directory && fd.testOption(QFileDialog::ShowDirsOnly);
        fd.selectFile(QString::fromStdString(dir + "/inner"));
        static_cast<QDialog&>(fd).accept();
    }});
    CString folder = "unchanged";
    // A chosen folder is written to the out parameter; the cancelled pick below must leave it as
    // it was.
    EXPECT_EQ(ui.BrowseForFolder(nullptr, "Choose a folder", dir.c_str(), folder), CBackend::FolderChosen);
    EXPECT_TRUE(dirsOnly);
    EXPECT_EQ(folder, CString((dir + "/inner").c_str()));

    FileDialogDriver cancel(ui, {[](QFileDialog& fd) { fd.reject(); }});
    folder = "unchanged";
    EXPECT_EQ(ui.BrowseForFolder(nullptr, "Choose a folder", dir.c_str(), folder), CBackend::FolderCancelled);
    EXPECT_EQ(folder, "unchanged");

    // A scripted answer is returned as given, even a path the test never created. It still counts
    // as a picker shown, which makes the three below.
    ui.ScriptFolderPicker(CBackend::FolderChosen, "/scripted");
    EXPECT_EQ(ui.BrowseForFolder(nullptr, "Choose a folder", dir.c_str(), folder), CBackend::FolderChosen);
    EXPECT_EQ(folder, "/scripted");
    EXPECT_EQ(ui.FolderPickersShown(), 3);
}

}  // namespace
