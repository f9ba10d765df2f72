// tesselon-gui driven as a user drives it, offscreen: menus, the libraries'
// file dialog (by its script), the export processing dialogs, the progress
// window, drag and drop. Real files come from the shared corpus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ChromatogramView.h"
#include "GuiHost.h"
#include "MainWindow.h"
#include "conversion/Seqio.h"
#include "conversion/Sequence.h"
#include "platform/CommonDialogs.h"
#include "utilities/HVHyperLink.h"
#include "utilities/HVLink.h"
#include "utilities/HVProgressWnd.h"

namespace {

// TESSELON_CORPUS_DIR is a macro, so the corpus location is fixed when the test is built; Corpus()
// joins relative paths onto it with a forward slash.
const QString kCorpus = TESSELON_CORPUS_DIR;
// The alignment processing dialog and its "remove gap columns" check box.
constexpr UINT kAlignmentDialog = 5004;
// Scripts find controls by these numeric IDs, so kRemoveGapColumns only means something inside the
// dialog kAlignmentDialog names.
constexpr int kRemoveGapColumns = 1057;

QString Corpus(const char* lpszRel)
{
    return kCorpus + "/" + lpszRel;
}

// GTEST_SKIP returns from the test body, so nothing after the macro runs when the file is missing;
// path is evaluated twice, so pass a plain variable rather than an expression with side effects.
#define SKIP_WITHOUT(path)                                                              \
    if (!QFile::exists(path))                                                           \
    GTEST_SKIP() << "corpus file " << (path).toStdString() << " absent"

// Reads a file back with the conversion library.
std::vector<CSequence> ReadBack(const QString& strPath)
{
    // Stays empty when the file cannot be opened, so the callers' size assertions report
    // unreadable output instead of indexing into nothing.
    std::vector<CSequence> out;
    CSeqio seqio;
    if (!seqio.Open(strPath.toUtf8().constData(), CFile::modeRead, 0, 0))
        return out;
    CPtrArray arr;
    // GetSeqArray hands back pointers the loop takes over: each record is copied into out and then
    // deleted, so the caller owns only the copies.
    seqio.GetSeqArray(&arr);
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    {
        out.push_back(*static_cast<CSequence*>(arr[i]));
        delete static_cast<CSequence*>(arr[i]);
    }
    return out;
}

// The position of a format in the export file dialog's list (the default
// order: by name), for the file-type combo box.
int ExportFilterPosition(const char* lpszName)
{
    CSeqio seqio;
    CPtrArray order;
    // Fills order with allocated format numbers, using the same section and entry the window's
    // export uses; a miss leaves nFound at -1.
    seqio.LoadFormatListOrder(order, MainWindow::kExportSection, MainWindow::kExportEntry, FORMAT_WRITE);
    int nFound = -1;
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
    {
        // The first matching name wins, but the loop keeps running so every element of order is
        // deleted.
        if (nFound < 0 && CString(seqio.GetFormatName(*static_cast<int*>(order[i]))) == lpszName)
            nFound = static_cast<int>(i);
        delete static_cast<int*>(order[i]);
    }
    return nFound;
}

// Presses a key in the progress window once it has been pumped n times.
class EscapingBackend : public QtBackend
{
public:
    // Keeps the most recent top-level window that is not a dialog, so a scripted dialog opened
    // during the read never becomes the target of the key press.
    void WindowCreated(CWnd& wnd) override
    {
        QtBackend::WindowCreated(wnd);
        if (!(wnd.GetStyle() & WS_CHILD) && dynamic_cast<CDialog*>(&wnd) == nullptr)
            m_pTop = &wnd;
    }
    // Cleared on destruction so PeekMessage never reaches a window that is gone.
    void WindowDestroyed(CWnd& wnd) override
    {
        if (m_pTop == &wnd)
            m_pTop = nullptr;
        QtBackend::WindowDestroyed(wnd);
    }
    BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove) override
    {
        // Short-circuit order matters: the counter only advances on non-removing peeks while a
        // target exists. With m_nEscapeAt at 3, the third such peek arms the key. A value of 0 or
        // -1 never matches, because the pre-increment starts at 1 and only rises.
        if (!bRemove && m_pTop != nullptr && ++m_nPumps == m_nEscapeAt)
            if (QWidget* w = WidgetOf(m_pTop))
            {
                // Records whether the window was actually shown when the key was armed, which the
                // cancel test checks.
                m_bSeenProgress |= w->isVisible();
                // The click is posted through a zero-delay timer, so it is delivered when Qt next
                // processes events rather than inside this peek.
                QTimer::singleShot(0, w, [w]() { QTest::keyClick(w, Qt::Key_Escape); });
            }
        return QtBackend::PeekMessage(pMsg, hWnd, nMin, nMax, bRemove);
    }
    CWnd* m_pTop = nullptr;
    int m_nPumps = 0;
    int m_nEscapeAt = 0;
    bool m_bSeenProgress = false;
};

class Gui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The profile lives in the per-test temporary folder, so each test starts with no stored
        // settings, and whatever it writes is discarded with m_dir.
        m_host = std::make_unique<GuiHost>(m_dir.filePath("config/tesselon-gui/tesselon-gui.ini"), MakeUi());
        m_host->Ui().SetAnswerUnscripted(true);
        m_window = std::make_unique<MainWindow>(m_host->Ui());
        m_window->show();
        // Waiting for exposure makes the later grab() and isVisible() checks see a window that is
        // really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // Script steps that could not be applied are collected by the back end and surface here as
        // failures of the test that queued them.
        for (const auto& err : m_host->Ui().ScriptErrors())
            ADD_FAILURE() << "script: " << static_cast<const char*>(err);
        // The window is built on the host's Ui, so it must be destroyed before the host.
        m_window.reset();
        m_host.reset();
    }
    // Called once in SetUp, before the host exists; GuiCancel overrides it to install
    // EscapingBackend.
    virtual std::unique_ptr<QtBackend> MakeUi() { return std::make_unique<QtBackend>(); }

    // File > Open, choosing the file in the library's file dialog.
    void OpenThroughMenu(const QString& strPath)
    {
        // The script must be queued before the action is triggered, because the file dialog runs
        // modally inside trigger().
        m_host->Ui().ScriptDialog(AFX_IDD_FILEDIALOG,
                                  {Dlg::SetText(IDC_FILE_NAME, strPath.toUtf8().constData()), Dlg::OK()});
        m_window->Action("open")->trigger();
    }
    QString Cell(int nRow, int nColumn) const
    {
        const QTableWidgetItem* p = m_window->Table()->item(nRow, nColumn);
        // A missing item gives an empty string, so a wrong table fails the comparison instead of
        // dereferencing null.
        return p != nullptr ? p->text() : QString();
    }
    void Screenshot(const char* lpszName)
    {
        // Kept beside the test binary; docs/screenshots holds copies.
        QDir().mkpath("screenshots");
        // The path is relative, so screenshots land under the process's current directory.
        m_window->grab().save(QString("screenshots/") + lpszName);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<GuiHost> m_host;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(Gui, OpensAGenBankFileAndListsItsRecords)
{
    const QString path = Corpus("genbank/cor6_6.gb");
    SKIP_WITHOUT(path);
    OpenThroughMenu(path);
    ASSERT_EQ(m_window->RecordCount(), 6);
    QTableWidget* t = m_window->Table();
    ASSERT_EQ(t->rowCount(), 6);
    EXPECT_EQ(Cell(0, 0), "ATCOR66M");
    EXPECT_EQ(Cell(0, 1), "DNA");
    EXPECT_EQ(Cell(0, 2), "513");
    EXPECT_EQ(Cell(0, 3), "X55053");
    EXPECT_TRUE(Cell(0, 4).startsWith("A.thaliana cor6.6 mRNA")) << Cell(0, 4).toStdString();
    // The first record is shown in the fixed-pitch view, 60 letters a line.
    const QStringList lines = m_window->SequenceView()->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(">ATCOR66M"));
    // Each line starts with the right-aligned position of its first letter, followed by six blocks
    // of ten letters.
    EXPECT_EQ(lines[1], "  1 aacaaaacac acatcaaaaa cgattttaca agaaaaaaat atctgaaaaa tgtcagagac")
        << lines[1].toStdString();
    // Passes if either the requested font claims fixed pitch or the font actually resolved is
    // fixed pitch.
    EXPECT_TRUE(m_window->SequenceView()->font().fixedPitch() ||
                QFontInfo(m_window->SequenceView()->font()).fixedPitch());
    // Choosing another row shows that record.
    t->setCurrentCell(2, 0);
    EXPECT_TRUE(m_window->SequenceView()->toPlainText().startsWith(">" + Cell(2, 0)));
    // Row 0 is restored so the screenshot shows the first record.
    t->setCurrentCell(0, 0);
    Screenshot("tesselon-gui-genbank.png");
}

TEST_F(Gui, ExportsAnAlignmentToPhylipWithoutGapColumns)
{
    const QString path = Corpus("clustal/opuntia.aln");
    SKIP_WITHOUT(path);
    // Opened directly rather than through the menu, since only the export path is under test here.
    ASSERT_TRUE(m_window->OpenFile(path));
    const int nRecords = m_window->RecordCount();
    ASSERT_GT(nRecords, 1);
    const std::vector<CSequence> before = ReadBack(path);
    ASSERT_EQ(static_cast<int>(before.size()), nRecords);
    // Without gaps in the input, removing gap columns would change nothing and the test would
    // prove nothing.
    ASSERT_NE(before[0].m_strSequence.Find('-'), -1) << "the fixture has gaps";

    const int nPhylip = ExportFilterPosition("PHYLIP Interleaved");
    ASSERT_GE(nPhylip, 0);
    const QString out = m_dir.filePath("opuntia.phy");
    // Both dialogs are scripted up front because export shows the file dialog and then the
    // alignment options, all inside trigger().
    m_host->Ui().ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Select(IDC_FILE_TYPES, nPhylip),
                                                   Dlg::SetText(IDC_FILE_NAME, out.toUtf8().constData()), Dlg::OK()});
    m_host->Ui().ScriptDialog(kAlignmentDialog, {Dlg::Check(kRemoveGapColumns, true), Dlg::OK()});
    m_window->Action("export")->trigger();

    const std::vector<CSequence> after = ReadBack(out);
    ASSERT_EQ(static_cast<int>(after.size()), nRecords);
    // Columns with a gap in any record are gone: every row keeps the same
    // columns, and no gap is left.
    int nGapFree = 0;
    // nGapFree counts the columns where no record has '-' or '.' and none is too short. For
    // example, rows "AC-T" and "A.GT" give nGapFree 2, because only columns 0 and 3 are clean.
    for (int c = 0; c < before[0].m_strSequence.GetLength(); ++c)
    {
        bool bGap = false;
        for (const CSequence& s : before)
            bGap |= c >= s.m_strSequence.GetLength() || s.m_strSequence[c] == '-' || s.m_strSequence[c] == '.';
        nGapFree += bGap ? 0 : 1;
    }
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(after[i].m_strSequence.Find('-'), -1) << i;
        EXPECT_EQ(after[i].m_strSequence.GetLength(), nGapFree) << i;
    }
    // The library's settings went to the program's INI file.
    QFile ini(m_host->ProfilePath());
    // ProfilePath() is the INI file handed to GuiHost in SetUp.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[Alignments]"));
}

TEST_F(Gui, ShowsTheChromatogramOfAnAbiFile)
{
    const QString path = Corpus("abi/310.ab1");
    SKIP_WITHOUT(path);
    // Dropped on the window.
    QMimeData mime;
    // The enter event is sent before the drop, as in a real drag; its acceptance is what shows the
    // window takes the files.
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QApplication::sendEvent(m_window.get(), &drop);
    ASSERT_EQ(m_window->RecordCount(), 1);
    const ChromatogramView::Trace& trace = m_window->Chromatogram()->GetTrace();
    // Each channel must hold many sample points, not just a handful from a bad parse.
    for (const auto& ch : trace.channels)
        EXPECT_GT(ch.size(), 1000u);
    // One peak position per called base; the base count must also match the length column of the
    // table.
    EXPECT_EQ(trace.strBases.size(), static_cast<qsizetype>(trace.peaks.size()));
    EXPECT_EQ(trace.strBases.size(), Cell(0, 2).toInt());
    EXPECT_TRUE(m_window->Chromatogram()->isVisible());
    const double zoom = m_window->Chromatogram()->Zoom();
    m_window->Action("zoomIn")->trigger();
    EXPECT_GT(m_window->Chromatogram()->Zoom(), zoom);
    // After zooming in, the widget must be wider than the point count times the old zoom, so the
    // width follows the zoom factor.
    EXPECT_GT(m_window->Chromatogram()->width(), static_cast<int>(trace.channels[0].size() * zoom));
    // The zoom is restored so the screenshot shows the default scale.
    m_window->Action("zoomOut")->trigger();
    Screenshot("tesselon-gui-chromatogram.png");
}

TEST_F(Gui, ScfCopiesOfAnAbiRunShowTheSameChromatogram)
{
    // io_lib's SCF v2 and v3 conversions of abi/310.ab1: same points, same calls.
    const QString abi = Corpus("abi/310.ab1");
    // Only the ABI file is checked for existence; the SCF and GenBank files are assumed to be
    // present whenever it is.
    SKIP_WITHOUT(abi);
    ASSERT_TRUE(m_window->OpenFile(abi));
    // Copied, not referenced, because each later OpenFile replaces the view's trace.
    const ChromatogramView::Trace ref = m_window->Chromatogram()->GetTrace();
    for (const char* scf : {"scf/310.io_lib-v2.scf", "scf/310.io_lib-v3.scf"})
    {
        SCOPED_TRACE(scf);
        ASSERT_TRUE(m_window->OpenFile(Corpus(scf)));
        const ChromatogramView::Trace& t = m_window->Chromatogram()->GetTrace();
        // Only point counts are compared per channel, while peaks must match exactly.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.channels[c].size(), ref.channels[c].size()) << c;
        EXPECT_EQ(t.strBases.size(), ref.strBases.size());
        EXPECT_EQ(t.peaks, ref.peaks);
        EXPECT_TRUE(m_window->Chromatogram()->isVisible());
    }
    // A file without traces hides the pane again.
    const QString gb = Corpus("genbank/cor6_6.gb");
    // Opening a record set with no traces must hide the chromatogram pane that the SCF files
    // showed.
    ASSERT_TRUE(m_window->OpenFile(gb));
    EXPECT_FALSE(m_window->Chromatogram()->isVisible());
}

TEST_F(Gui, TrimsAnAbiReadInTheTrimmingDialogAndExportsFasta)
{
    const QString path = Corpus("abi/310.ab1");
    SKIP_WITHOUT(path);
    ASSERT_TRUE(m_window->OpenFile(path));
    const std::vector<CSequence> before = ReadBack(path);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_GT(before[0].m_strSequence.GetLength(), 300);

    // Trimming dialog: 20 bases off the 5' end, the 3' end cut at 300.
    constexpr UINT kTraceDialog = 5005;
    // The numeric IDs are the trimming dialog's controls; kFixed selects a fixed cutoff for the 3'
    // end before its value is typed.
    constexpr int kTrimLeft = 1056, kTrimRight = 1057, kFixed = 1009, kLeftCutoff = 5008, kRightCutoff = 5009;
    const QString out = m_dir.filePath("310.fasta");
    m_host->Ui().ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Select(IDC_FILE_TYPES, ExportFilterPosition("FASTA")),
                                                   Dlg::SetText(IDC_FILE_NAME, out.toUtf8().constData()), Dlg::OK()});
    m_host->Ui().ScriptDialog(kTraceDialog, {Dlg::Check(kTrimLeft, true), Dlg::SetText(kLeftCutoff, "20"),
                                             Dlg::Check(kTrimRight, true), Dlg::Click(kFixed),
                                             Dlg::SetText(kRightCutoff, "300"), Dlg::OK()});
    m_window->Action("export")->trigger();

    const std::vector<CSequence> after = ReadBack(out);
    ASSERT_EQ(after.size(), 1u);
    // The left cutoff drops 20 bases and the right cutoff is an absolute position, so 300 - 20 =
    // 280 bases are kept, starting at index 20.
    EXPECT_EQ(after[0].m_strSequence.str(), before[0].m_strSequence.Mid(20, 280).str());
    // The records shown are not changed by the export.
    EXPECT_EQ(m_window->Table()->item(0, 2)->text().toInt(), before[0].m_strSequence.GetLength());
}

TEST_F(Gui, TheExportListFollowsTheUsersFormatOrder)
{
    const QString path = Corpus("clustal/opuntia.aln");
    SKIP_WITHOUT(path);
    ASSERT_TRUE(m_window->OpenFile(path));
    // Set format order: PHYLIP Interleaved moved to the top of the list.
    constexpr UINT kOrderDialog = 5006;
    // IDs of the format list and its move-up button in the order dialog.
    constexpr int kFormats = 5013, kMoveUp = 5012;
    const int nPos = ExportFilterPosition("PHYLIP Interleaved");
    // Must be above 0 so at least one move happens; a format already first would not test the
    // reorder.
    ASSERT_GT(nPos, 0);
    // The loop adds one move-up per step to the top; for example, position 5 needs five clicks to
    // reach position 0.
    std::vector<Dlg::Step> steps = {Dlg::Select(kFormats, nPos)};
    for (int i = 0; i < nPos; ++i)
        steps.push_back(Dlg::Click(kMoveUp));
    steps.push_back(Dlg::OK());
    m_host->Ui().ScriptDialog(kOrderDialog, steps);
    m_window->Action("formatOrder")->trigger();

    // The first type of the export dialog now writes PHYLIP.
    const QString out = m_dir.filePath("first-type.out");
    // Type 0 is the first entry of the export combo box, which after the reorder should be the
    // format just moved up.
    m_host->Ui().ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Select(IDC_FILE_TYPES, 0),
                                                   Dlg::SetText(IDC_FILE_NAME, out.toUtf8().constData()), Dlg::OK()});
    // The alignment options are accepted unchanged; only the format chosen matters here.
    m_host->Ui().ScriptDialog(kAlignmentDialog, {Dlg::OK()});
    m_window->Action("export")->trigger();
    CSeqio seqio;
    // The reader detects the format from the file's contents, so the name it reports shows what
    // was actually written.
    ASSERT_TRUE(seqio.Open(out.toUtf8().constData(), CFile::modeRead, 0, 0)) << out.toStdString();
    EXPECT_STREQ(seqio.GetFormatName(seqio.GetFormat()), "PHYLIP Interleaved");
}

TEST_F(Gui, AnUnreadableFileLeavesTheRecordsAndTellsTheUser)
{
    const QString path = Corpus("genbank/cor6_6.gb");
    SKIP_WITHOUT(path);
    ASSERT_TRUE(m_window->OpenFile(path));
    const QString junk = m_dir.filePath("junk.bin");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 64 bytes that no format reader recognises, so opening must fail.
    f.write(QByteArray(64, '\x01'));
    f.close();
    // Boxes are counted first, so only the box raised by this open is checked.
    const size_t nBoxes = m_host->Ui().MessageBoxes().size();
    EXPECT_FALSE(m_window->OpenFile(junk));
    ASSERT_EQ(m_host->Ui().MessageBoxes().size(), nBoxes + 1);
    EXPECT_NE(m_host->Ui().MessageBoxes().back().strText.Find("is not recognised"), -1);
    // Still the six GenBank records: a failed open leaves the previous records in place.
    EXPECT_EQ(m_window->RecordCount(), 6);
}

TEST_F(Gui, TheChosenFontIsKeptInTheProfile)
{
    const std::vector<CString> faces = m_host->Ui().GetFontFaces();
    if (std::find(faces.begin(), faces.end(), CString("Courier New")) == faces.end())
        GTEST_SKIP() << "no face for Courier New (fonts-liberation) on this system";
    const QString before = m_window->SequenceView()->font().family();
    // Scripted by the template's name, since this font dialog comes from a named template.
    m_host->Ui().ScriptDialog("IDD_XFONTDIALOG", {Dlg::SelectString(1136, "Courier New"), Dlg::OK()});
    m_window->Action("font")->trigger();
    const QString family = m_window->SequenceView()->font().family();
    EXPECT_NE(family, before);
    // A new window (a new font handler) reads the choice back.
    MainWindow again(m_host->Ui());
    // A second window on the same Ui reads the font back from the profile, which shows the choice
    // was stored there and not only in the first window.
    EXPECT_EQ(again.SequenceView()->font().family(), family);
    QFile ini(m_host->ProfilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Font="));
}

TEST_F(Gui, TheWindowSizeIsKeptForTheNextStart)
{
    // The test relies on closing the window to store its size for the next window.
    m_window->resize(700, 500);
    m_window->close();
    MainWindow again(m_host->Ui());
    EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(Gui, AboutShowsTheProjectLinkAndTheShortcutLandsOnTheDesktop)
{
    CString url;
    bool bLinkIsHyperlink = false;
    // The captured references stay valid because the dialog runs modally and the Call step
    // finishes before trigger() returns.
    m_host->Ui().ScriptDialog("IDD_GUI_ABOUT", {Dlg::Call([&](CDialog& d) {
                                                     auto* p = dynamic_cast<HVHyperLink*>(d.GetDlgItem(1003));
                                                     bLinkIsHyperlink = p != nullptr;
                                                     if (p != nullptr)
                                                         url = p->GetURL();
                                                 }),
                                                 Dlg::OK()});
    m_window->Action("about")->trigger();
    EXPECT_TRUE(bLinkIsHyperlink);
    EXPECT_TRUE(url.Left(8) == "https://") << static_cast<const char*>(url);

    // Desktop shortcut, in a home folder of the test's own.
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME are pointed into the temporary folder so the shortcut is written
    // there, not on the real desktop.
    const QString fakeHome = m_dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(fakeHome + "/Desktop"));
    qputenv("HOME", fakeHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", (fakeHome + "/.config").toUtf8());
    m_window->Action("shortcut")->trigger();
    const QString lnk = fakeHome + "/Desktop/tesselon-gui.lnk";
    // The results are read first, and the variables are restored before any check, so later tests
    // see the real environment.
    const bool bMade = QFile::exists(lnk);
    const CString target = HVLink().GetShortcutTarget(lnk.toUtf8().constData());
    qputenv("HOME", home);
    // qgetenv gives an empty array both when the variable was unset and when it was set to an
    // empty value; either case is treated as unset.
    if (xdg.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    EXPECT_TRUE(bMade);
    // The shortcut must point at this test binary's path.
    EXPECT_TRUE(QString::fromUtf8(static_cast<const char*>(target)).startsWith(QApplication::applicationFilePath()))
        << static_cast<const char*>(target);
}

TEST_F(Gui, CheckForUpdatesSaysSoWhenTheServerCannotBeReached)
{
    // Port 1 of this machine: refused at once.
    AfxGetApp()->WriteProfileString("Updates", "URL", "http://127.0.0.1:1/download/updates.dat");
    // The update URL has already been written to the profile, and boxes are counted before the
    // action so that only new ones are examined.
    const size_t nBefore = m_host->Ui().MessageBoxes().size();
    m_window->Action("updates")->trigger();
    const auto& boxes = m_host->Ui().MessageBoxes();
    ASSERT_GT(boxes.size(), nBefore);
    // The text is copied out of the last box before the checks read it.
    const CString last = boxes.back().strText;
    EXPECT_NE(last.Find("could not be reached"), -1) << static_cast<const char*>(last);
    EXPECT_NE(last.Find("127.0.0.1:1"), -1) << static_cast<const char*>(last);
}

class GuiCancel : public Gui
{
protected:
    std::unique_ptr<QtBackend> MakeUi() override
    {
        auto p = std::make_unique<EscapingBackend>();
        // The host takes ownership of the back end; the raw pointer stays usable until TearDown
        // resets the host.
        m_pEscaping = p.get();
        return p;
    }
    EscapingBackend* m_pEscaping = nullptr;
};

TEST_F(GuiCancel, EscapeInTheProgressWindowStopsALongRead)
{
    // A thousand four-base GenBank records, enough for the read to pump the progress window
    // several times.
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QString("LOCUS       E%1                 4 bp\nORIGIN\n        1 acgt\n//\n").arg(i);
    const QString path = m_dir.filePath("long.gb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    // Escape is armed at the third pump of the progress window.
    m_pEscaping->m_nEscapeAt = 3;
    // A cancelled read reports failure and leaves no records.
    EXPECT_FALSE(m_window->OpenFile(path));
    EXPECT_TRUE(m_pEscaping->m_bSeenProgress);
    EXPECT_EQ(m_window->RecordCount(), 0);
    // Without the key the same file reads whole.
    m_pEscaping->m_nEscapeAt = -1;
    // With m_nEscapeAt at -1 the counter never matches again, so the same file reads through to
    // the end.
    EXPECT_TRUE(m_window->OpenFile(path));
    EXPECT_EQ(m_window->RecordCount(), 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen is used only when no platform was chosen, so the tests can still run on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication must exist before any widget is created; InitGoogleTest then removes its own
    // flags from argv.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
