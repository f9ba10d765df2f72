// The Qt back end: the dialog scripts of the headless tests give the same
// outcomes with real widgets; template geometry in pixels; message boxes and
// help; the trimming preview painted through the CDC.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QWhatsThis>
#include <functional>
#include <string>
#include <vector>

#include "conversion/Seqio.h"
#include "platform/CommonDialogs.h"
#include "conversion/formats/AddModifierDialog.h"
#include "conversion/formats/SequinDialog.h"
#include "conversion/processing/AlignmentProcessingDialog.h"
#include "conversion/processing/DegapDialog.h"
#include "conversion/traces/TraceProcessingDialog.h"
#include "platform-qt/QtBackend.h"
#include "platform-qt/QtPaintDC.h"
#include "tests/formats/PlainTestUtil.h"

namespace
{

// What a scripted run leaves behind, in one comparable text.
std::string Records(const HeadlessBackend& ui)
{
    // Each kind of record is listed in the order it happened, one kind after another. Two runs
    // give equal text only when the same dialogs came up and the same boxes got the same answers.
    std::string s;
    for (UINT id : ui.DialogsShown())
        s += "shown " + std::to_string(id) + "\n";
    for (const auto& box : ui.MessageBoxes())
        s += "box [" + box.strCaption.str() + "] " + box.strText.str() + " type " + std::to_string(box.nType) +
             " answer " + std::to_string(box.nAnswer) + "\n";
    for (const auto& err : ui.ScriptErrors())
        s += "script error: " + err.str() + "\n";
    return s;
}

struct ScriptCase
{
    // Labels the failure output of the parameterized test.
    const char* name;
    // Queues the scripts on ui, runs the dialog code, describes the result.
    std::function<std::string(HeadlessBackend& ui)> run;
    // A piece the description must hold (so that a run that did nothing fails).
    const char* expect;
};

std::string Str(const CString& s)
{
    return s.str();
}

// A function-local static is built on first call, so INSTANTIATE_TEST_SUITE_P can size its range
// from it during static initialisation. Each lambda runs once per back end, so it must queue every
// script it relies on.
const std::vector<ScriptCase>& ScriptCases()
{
    static const std::vector<ScriptCase> cases = {
        {"format order 5006",
         [](HeadlessBackend& ui) {
             ui.ScriptDialog(5006, {Dlg::Click(5019), Dlg::Select(5013, 8), Dlg::Click(5012), Dlg::Click(5012),
                                    Dlg::OK()});
             CSeqio seqio;
             // The format list is stored in the profile under the section and key passed here, and
             // the result reads it back from there.
             const int r = seqio.DoEditFormatList(0x800, "Order of the export formats:", "Lists", "Export");
             return "result " + std::to_string(r) + " order " + Str(AfxGetApp()->GetProfileString("Lists", "Export"));
         },
         "order 5 2 3 27 16 15 24 17 18"},
        {"degap 5007",
         [](HeadlessBackend& ui) {
             // The expected "opt 1 show 0" means the keep-gaps choice landed in m_nDegapOpt and
             // the cleared check box landed in m_nShowDegapDlg.
             ui.ScriptDialog(5007, {Dlg::Click(DegapDialog::IDC_KEEP_GAPS), Dlg::Check(DegapDialog::IDC_SHOW, false),
                                    Dlg::OK()});
             DegapDialog dlg;
             const INT_PTR r = dlg.DoModal();
             return "result " + std::to_string(r) + " opt " + std::to_string(dlg.m_nDegapOpt) + " show " +
                    std::to_string(dlg.m_nShowDegapDlg);
         },
         "result 1 opt 1 show 0"},
        {"alignment processing 5004",
         [](HeadlessBackend& ui) {
             using A = AlignmentProcessingDialog;
             // Two scripts for one dialog id are used in order by the two DoModal calls of the
             // loop below. The first run ends with Cancel and the second with OK, so the expected
             // piece, which starts with result 1, can only match the second.
             ui.ScriptDialog(5004, {Dlg::Click(A::IDC_PAD), Dlg::Check(A::IDC_REM_GAPS, true),
                                    Dlg::Check(A::IDC_REM_EMPTY, false), Dlg::Check(A::IDC_REM_OTHERS, true),
                                    Dlg::Cancel()});
             ui.ScriptDialog(5004, {Dlg::Click(A::IDC_PAD), Dlg::Check(A::IDC_REM_GAPS, true),
                                    Dlg::Check(A::IDC_REM_EMPTY, false), Dlg::OK()});
             std::string s;
             for (int i = 0; i < 2; ++i)
             {
                 A dlg;
                 const INT_PTR r = dlg.DoModal();
                 s += "result " + std::to_string(r) + " size " + std::to_string(dlg.m_nSizeOpt) + " empty " +
                      std::to_string(dlg.m_bRemEmpty) + " gaps " + std::to_string(dlg.m_bRemGaps) + " others " +
                      std::to_string(dlg.m_bRemOthers) + "; ";
             }
             return s;
         },
         "result 1 size 1 empty 0 gaps 1"},
        {"trace trimming 5005",
         [](HeadlessBackend& ui) {
             using T = TraceProcessingDialog;
             // The cutoffs are applied twice; only the second apply, left 20 and right 300, is
             // checked. With 400 letters, 100 each of A, C, G and T, keeping 20 up to 300 leaves
             // 280 letters: the first inside the A run and the last inside the G run.
             ui.ScriptDialog(5005, {Dlg::Check(T::IDC_TRIM_LEFT, true), Dlg::SetText(T::IDC_LEFT_CUTOFF, "-1"),
                                    Dlg::Command(T::IDC_APPLY), Dlg::SetText(T::IDC_LEFT_CUTOFF, "20"),
                                    Dlg::Check(T::IDC_TRIM_RIGHT, true), Dlg::Click(T::IDC_FIXED),
                                    Dlg::SetText(T::IDC_RIGHT_CUTOFF, "300"), Dlg::Command(T::IDC_APPLY),
                                    Dlg::Call([](CDialog& d) {
                                        auto& t = static_cast<T&>(d);
                                        // The range goes through the profile so the result string
                                        // can report it after DoModal returns. start * 1000 + end
                                        // packs both values, so 20 and 300 become 20300.
                                        AfxGetApp()->WriteProfileInt("Check", "Kept",
                                                                     t.m_wndPreview.GetKeptStart() * 1000 +
                                                                         t.m_wndPreview.GetKeptEnd());
                                    }),
                                    Dlg::OK()});
             T dlg;
             dlg.m_strSequence = CString(std::string(100, 'A') + std::string(100, 'C') + std::string(100, 'G') +
                                         std::string(100, 'T'));
             const INT_PTR r = dlg.DoModal();
             return "result " + std::to_string(r) + " length " + std::to_string(dlg.m_strSequence.GetLength()) +
                    " kept " + std::to_string(AfxGetApp()->GetProfileInt("Check", "Kept", -1)) + " first " +
                    dlg.m_strSequence.Left(1).str() + " last " + dlg.m_strSequence.Right(1).str();
         },
         "result 1 length 280 kept 20300 first A last G"},
        {"Sequin 5001 and 5002",
         [](HeadlessBackend& ui) {
             // The two dialog 5002 scripts answer the two IDC_ADD clicks in order. The first adds
             // clone B; the second adds strain, which the selection and IDC_REMOVE then take away,
             // so the file names only org and clone.
             plaintest::SilentExport();
             ui.ScriptDialog(5002, {Dlg::SetText(AddModifierDialog::IDC_MODIFIER, "clone"),
                                    Dlg::SetText(AddModifierDialog::IDC_TEXT, "B"), Dlg::OK()});
             ui.ScriptDialog(5002, {Dlg::SelectString(AddModifierDialog::IDC_MODIFIER, "strain"),
                                    Dlg::SetText(AddModifierDialog::IDC_TEXT, "gone"), Dlg::OK()});
             // The first OK, with an empty title, must leave dialog 5001 open: the steps after it
             // still run, and the captured preview holds the later title.
             ui.ScriptDialog(5001, {Dlg::SetText(SequinDialog::IDC_ORGANISM, "Mus musculus"),
                                    Dlg::SetText(SequinDialog::IDC_TITLE, ""), Dlg::OK(),
                                    Dlg::SetText(SequinDialog::IDC_TITLE, "clone one"),
                                    Dlg::Click(SequinDialog::IDC_ADD), Dlg::Click(SequinDialog::IDC_ADD),
                                    Dlg::SelectString(SequinDialog::IDC_MODIFIERS, "strain"),
                                    Dlg::Click(SequinDialog::IDC_REMOVE), Dlg::Command(SequinDialog::IDC_APPLY),
                                    Dlg::Call([](CDialog& d) {
                                        CString s;
                                        d.GetDlgItemText(SequinDialog::IDC_PREVIEW, s);
                                        // The preview control's text has CRLF line ends while the
                                        // written file has LF, as the expected piece shows.
                                        AfxGetApp()->WriteProfileString("Check", "Preview", s);
                                    }),
                                    Dlg::OK()});
             plaintest::Records recs;
             recs.Add("c1", "ACGTACGT", "x");
             const std::string path = plaintest::ScratchDir() + "/sequin.nt";
             // The export is the only call in this case that can show the scripted dialogs.
             const int r = plaintest::WriteFile(path, 4, recs);
             return "result " + std::to_string(r) + " file " + plaintest::ReadBytes(path) + " preview " +
                    Str(AfxGetApp()->GetProfileString("Check", "Preview"));
         },
         "file >c1 [org=Mus musculus] [clone=B] clone one\nACGTACGT\n preview >c1 [org=Mus musculus] [clone=B] "
         "clone one\r\nACGTACGT\r\n"},
        {"font dialog 1543",
         [](HeadlessBackend& ui) {
             ui.SetFontFaces({"Zeta Mono", "Courier New", "Arial"});
             // SelectString picks "Zeta Mono" from "Zeta". The first OK, with size "big", must not
             // close the dialog, since later steps set 12 and press OK again. GetSize reports
             // tenths of a point, so 12 gives 120.
             ui.ScriptDialog(AFX_IDD_FONTDIALOG, {Dlg::SelectString(IDC_FONT_FACES, "Zeta"),
                                                  Dlg::Select(IDC_FONT_STYLES, 2), Dlg::SetText(IDC_FONT_SIZES, "big"),
                                                  Dlg::OK(), Dlg::SetText(IDC_FONT_SIZES, "12"), Dlg::OK()});
             CFontDialog dlg;
             const INT_PTR r = dlg.DoModal();
             return "result " + std::to_string(r) + " face " + Str(dlg.GetFaceName()) + " size " +
                    std::to_string(dlg.GetSize()) + " weight " + std::to_string(dlg.GetWeight());
         },
         "result 1 face Zeta Mono size 120 weight 700"},
        {"file dialog 1536",
         [](HeadlessBackend& ui) {
             const std::string dir = plaintest::ScratchDir();
             plaintest::WriteBytes("a.fasta", ">a\nACGT\n");
             // Under OFN_FILEMUSTEXIST the OK on missing.fasta must not close the dialog. The name
             // "a" then gets the default extension, giving a.fasta, and nFilterIndex counts from
             // 1, so the second filter is 2.
             ui.ScriptDialog(AFX_IDD_FILEDIALOG,
                             {Dlg::Select(IDC_FILE_TYPES, 1), Dlg::SetText(IDC_FILE_NAME, "missing.fasta"), Dlg::OK(),
                              Dlg::SetText(IDC_FILE_NAME, "a"), Dlg::OK()});
             CFileDialog dlg(TRUE, "fasta", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                             "Text (*.txt)|*.txt|FASTA (*.fasta)|*.fasta||");
             dlg.m_ofn.lpstrInitialDir = dir.c_str();
             const INT_PTR r = dlg.DoModal();
             std::string path = Str(dlg.GetPathName());
             // The scratch directory prefix is replaced with <dir> so the expected text holds no
             // machine path.
             if (path.rfind(dir, 0) == 0)
                 path = "<dir>" + path.substr(dir.size());
             return "result " + std::to_string(r) + " path " + path + " type " +
                    std::to_string(dlg.m_ofn.nFilterIndex);
         },
         "result 1 path <dir>/a.fasta type 2"},
    };
    return cases;
}

class QtScripts : public ::testing::TestWithParam<size_t>
{
};

TEST_P(QtScripts, SameOutcomeAsHeadless)
{
    plaintest::EnsureResources();
    const ScriptCase& c = ScriptCases()[GetParam()];
    std::string headless, qt;
    {
        CWinApp app("Tesselon");
        HeadlessBackend ui;
        ScopedBackend use(ui);
        // The headless run goes first, in its own scope, so its app and back end are gone before
        // the Qt run builds its own.
        headless = c.run(ui) + "\n" + Records(ui);
    }
    {
        CWinApp app("Tesselon");
        QtBackend ui;
        // With this on, a message box that has no script gets its default button as the answer, as
        // the message box test below checks.
        ui.SetAnswerUnscripted(true);
        ScopedBackend use(ui);
        qt = c.run(ui) + "\n" + Records(ui);
    }
    EXPECT_NE(headless.find(c.expect), std::string::npos) << c.name << "\n" << headless;
    // Equality covers the whole text: the result, the dialogs shown, and the message boxes with
    // their answers.
    EXPECT_EQ(qt, headless) << c.name;
    EXPECT_EQ(qt.find("script error"), std::string::npos) << qt;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, QtScripts, ::testing::Range<size_t>(0, ScriptCases().size()));

// Runs dialog id with one script step that looks at it; returns after Cancel.
void LookAt(QtBackend& ui, UINT nID, std::function<void(CDialog&, QWidget&)> look)
{
    // look is captured by copy because the step runs later, inside DoModal, after LookAt has
    // returned. ui is captured by reference and must outlive that call.
    ui.ScriptDialog(nID, {Dlg::Call([&ui, look](CDialog& d) { look(d, *ui.WidgetOf(&d)); }), Dlg::Cancel()});
}

TEST(QtGeometry, TemplateControlsInPixelsFromDialogUnits)
{
    plaintest::EnsureResources();
    if (QtBackend::MapFaceName("MS Sans Serif") != "Liberation Sans")
        GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation); the table is for its metrics";
    CWinApp app("Tesselon");
    QtBackend ui;
    ScopedBackend use(ui);
    // MS Sans Serif 8 is drawn as Liberation Sans at 10 pixels: the average
    // of A..Z a..z gives 6 pixels, the height is 11: x * 6 / 4 and y * 11 / 8,
    // cut to whole pixels at each edge.
    EXPECT_EQ(ui.GetDialogBaseUnits("MS Sans Serif", 8), CSize(6, 11));
    struct Row
    {
        int nID;
        QRect rect;  // pixels in the dialog's client area
    };
    // Dialog 5004, 234 x 153 dialog units.
    const Row rows[] = {
        {1008, QRect(21, 56, 312, 14)},      // 14,41,208,10
        {1009, QRect(21, 38, 312, 14)},      // 14,28,208,10
        {1061, QRect(21, 137, 312, 28)},     // 14,100,208,20
        {5014, QRect(10, 184, 135, 14)},     // 7,134,90,10: 10.5 and 145.5 cut to 10 and 145
        {IDOK, QRect(180, 180, 75, 19)},     // 120,131,50,14
        {IDCANCEL, QRect(265, 180, 75, 19)}, // 177,131,50,14
    };
    bool looked = false;
    LookAt(ui, 5004, [&](CDialog& d, QWidget& w) {
        looked = true;
        // 234 * 6 / 4 = 351 wide, and 153 * 11 / 8 = 210.375 high, cut to 210.
        EXPECT_EQ(w.size(), QSize(351, 210));  // 234 x 153
        // For row 1008: left 14 * 6 / 4 = 21, and top 41 * 11 / 8 = 56.375 cut to 56. The bottom,
        // (41 + 10) * 11 / 8 = 70.125, is cut to 70, so the height is 14 rather than 13.75.
        for (const Row& r : rows)
        {
            QWidget* c = ui.WidgetOf(d.GetDlgItem(r.nID));
            ASSERT_NE(c, nullptr) << r.nID;
            EXPECT_EQ(c->geometry(), r.rect) << r.nID;
            CRect model;
            d.GetDlgItem(r.nID)->GetWindowRect(&model);
            d.ScreenToClient(&model);
            // The rectangle the model gives through GetWindowRect and ScreenToClient must equal
            // the Qt widget's, so code that reads positions through CWnd sees the same pixels as
            // the screen.
            EXPECT_EQ(QRect(model.left, model.top, model.Width(), model.Height()), r.rect) << r.nID;
        }
        // The font of the template, mapped.
        EXPECT_EQ(w.font().family(), "Liberation Sans");
        EXPECT_EQ(w.font().pixelSize(), 10);
    });
    AlignmentProcessingDialog dlg;
    dlg.DoModal();
    EXPECT_TRUE(looked);
}

TEST(QtFonts, UnknownFacesFallBackToTheSystemFont)
{
    // A face the system lacks must still map to a real family, neither empty nor the name asked
    // for.
    const QString sans = QtBackend::MapFaceName("No Such Face 123");
    EXPECT_FALSE(sans.isEmpty());
    EXPECT_NE(sans, "No Such Face 123");
    const QFont f = QtBackend::DialogFont("Arial", 0);  // no size: 8 points
    EXPECT_EQ(f.pixelSize(), 11);
}

TEST(QtMessageBoxes, ButtonSetsDefaultsAndIcons)
{
    CWinApp app("Tesselon");
    QtBackend ui;
    ScopedBackend use(ui);
    struct Case
    {
        UINT nType;
        // Buttons are sorted before comparing, because their order on screen follows Qt's button
        // layout for the style rather than this list.
        std::vector<std::string> buttons;  // left to right
        std::string def;
        QMessageBox::Icon icon;
        int nUnscripted;  // the answer without a script
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, "OK", QMessageBox::NoIcon, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {"OK", "Cancel"}, "OK", QMessageBox::Question, IDOK},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {"&Yes", "&No"}, "&No", QMessageBox::Warning, IDNO},
        {MB_YESNOCANCEL | MB_ICONHAND | MB_DEFBUTTON3, {"&Yes", "&No", "Cancel"}, "Cancel", QMessageBox::Critical,
         IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONASTERISK, {"&Retry", "Cancel"}, "&Retry", QMessageBox::Information, IDRETRY},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, "&Abort", QMessageBox::NoIcon, IDABORT},
    };
    // Unscripted boxes answer with their default button, so each case's nUnscripted matches its
    // def: IDNO under MB_DEFBUTTON2, IDCANCEL under MB_DEFBUTTON3.
    ui.SetAnswerUnscripted(true);
    std::vector<std::string> seen;
    std::string def, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ui.SetShownHook([&](QWidget& w, const CString&) {
        // Only message boxes come up in this loop, so the shown widget is cast without a check.
        auto& box = static_cast<QMessageBox&>(w);
        for (QAbstractButton* b : box.buttons())
            seen.push_back(b->text().toStdString());
        def = box.defaultButton() != nullptr ? box.defaultButton()->text().toStdString() : "";
        icon = box.icon();
        title = box.windowTitle().toStdString();
    });
    for (const Case& c : cases)
    {
        seen.clear();
        EXPECT_EQ(ui.DoMessageBox(nullptr, "Text", "Caption", c.nType, 0), c.nUnscripted) << c.nType;
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> want = c.buttons;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want) << c.nType;
        EXPECT_EQ(def, c.def) << c.nType;
        EXPECT_EQ(icon, c.icon) << c.nType;
        EXPECT_EQ(title, "Caption");
    }
    ui.SetShownHook(nullptr);
    // Scripted answers press that button; an answer the box lacks is an error.
    ui.ScriptMessageBoxes({IDNO, IDRETRY});
    // IDNO is on a Yes/No box and is pressed. IDRETRY is not, so the second box records a script
    // error and answers with its default, IDYES. Both boxes add to the six already recorded, eight
    // in all.
    EXPECT_EQ(AfxMessageBox("Sure?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Sure?", MB_YESNO), IDYES);
    ASSERT_EQ(ui.ScriptErrors().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().size(), std::size(cases) + 2);
}

TEST(QtHelp, PopupShowsTheRegisteredTextElseOnlyRecords)
{
    plaintest::EnsureResources();
    CWinApp app("Tesselon");
    QtBackend ui;
    ScopedBackend use(ui);
    ui.SetAnswerUnscripted(true);
    // F1 on the focused control, and the scripted Help step, both reach the
    // dialog's context help.
    ui.ScriptDialog(5007, {Dlg::Help(DegapDialog::IDC_KEEP_GAPS), Dlg::Call([&](CDialog& d) {
                               // Focus is set on IDC_SHOW both in Qt and through CWnd before F1 is
                               // sent to the dialog. This makes the request name a different
                               // control from the Help step on IDC_KEEP_GAPS.
                               QWidget* w = ui.WidgetOf(d.GetDlgItem(DegapDialog::IDC_SHOW));
                               w->setFocus();
                               d.GetDlgItem(DegapDialog::IDC_SHOW)->SetFocus();
                               QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                               QApplication::sendEvent(ui.WidgetOf(&d), &f1);
                           }),
                           Dlg::Cancel()});
    DegapDialog dlg;
    dlg.DoModal();
    // The Help step and the F1 key give one request each, in that order.
    ASSERT_EQ(ui.HelpRequests().size(), 2u);
    EXPECT_EQ(ui.HelpRequests()[0].nDialogID, 5007u);
    EXPECT_TRUE(ui.LastHelpPopup().IsEmpty()) << "no text registered: recorded only";

    const DWORD_PTR id = ui.HelpRequests()[1].dwData;
    EXPECT_NE(ui.HelpRequests()[0].dwData, id) << "the two requests name different controls";
    // Registering text under the second request's dwData, the id F1 used for IDC_SHOW, makes a
    // later Help step on IDC_SHOW pop up that text.
    ui.SetHelpText(id, "Shows this dialog box next time.");
    ui.ScriptDialog(5007, {Dlg::Help(DegapDialog::IDC_SHOW), Dlg::Cancel()});
    DegapDialog again;
    again.DoModal();
    EXPECT_STREQ(ui.LastHelpPopup(), "Shows this dialog box next time.");

    // The "?" mode (Shift+F1): the next click asks for help on the control clicked.
    ui.ClearRecords();
    // Starts at 9 so that a Call step that never ran cannot pass as an unchecked box (0).
    UINT nKeepAfterClick = 9;
    ui.ScriptDialog(5007, {Dlg::Call([&](CDialog& d) {
                               QWidget* w = ui.WidgetOf(&d);
                               QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
                               QApplication::sendEvent(w, &f1);
                               EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
                               QTest::mouseClick(ui.WidgetOf(d.GetDlgItem(DegapDialog::IDC_KEEP_GAPS)),
                                                 Qt::LeftButton);
                               QWhatsThis::leaveWhatsThisMode();
                               nKeepAfterClick = d.IsDlgButtonChecked(DegapDialog::IDC_KEEP_GAPS);
                           }),
                           Dlg::Cancel()});
    DegapDialog third;
    third.DoModal();
    // After ClearRecords only the click in the "?" mode is recorded, and it names a control other
    // than IDC_SHOW.
    ASSERT_EQ(ui.HelpRequests().size(), 1u);
    EXPECT_NE(ui.HelpRequests()[0].dwData, id);
    EXPECT_EQ(nKeepAfterClick, 0u) << "the click in the ? mode asks for help, it does not press";
}

TEST(QtHelp, ToolTipControlsShowTheirToolsTexts)
{
    plaintest::EnsureResources();
    CWinApp app("Tesselon");
    QtBackend ui;
    ScopedBackend use(ui);
    std::string shown, afterUpdate;
    ui.ScriptDialog(5007, {Dlg::Call([&](CDialog& d) {
                               // The tooltip control lives only inside this step, while the dialog
                               // is open.
                               CToolTipCtrl tips;
                               ASSERT_TRUE(tips.Create(&d));
                               CWnd* pShow = d.GetDlgItem(DegapDialog::IDC_SHOW);
                               tips.AddTool(pShow, "Ask again next time");
                               QWidget* w = ui.WidgetOf(pShow);
                               auto hover = [&]() {
                                   // Hiding any tip first keeps a tip still on screen from passing
                                   // as the new text. The ToolTip help event at (2, 2) inside the
                                   // control acts as the mouse resting there.
                                   QToolTip::hideText();
                                   QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
                                   QApplication::sendEvent(w, &e);
                                   return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
                               };
                               shown = hover();
                               tips.UpdateTipText("Changed", pShow);
                               afterUpdate = hover();
                           }),
                           Dlg::Cancel()});
    DegapDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(shown, "Ask again next time");
    EXPECT_EQ(afterUpdate, "Changed");
}

TEST(QtPainting, TrimPreviewDrawsKeptLettersInColourAndTheRestGrey)
{
    plaintest::EnsureResources();
    CWinApp app("Tesselon");
    app.WriteProfileInt("TraceData", "TrimLeft", 1);
    app.WriteProfileInt("TraceData", "LeftTrimCutoff", 10);
    QtBackend ui;
    ScopedBackend use(ui);
    QImage shot;
    QRect preview;
    int nRedrawsBefore = 0, nRedrawsAfter = 0, nPosAfterArrow = 0;
    using T = TraceProcessingDialog;
    ui.ScriptDialog(5005, {Dlg::Check(T::IDC_TRIM_LEFT, true), Dlg::SetText(T::IDC_LEFT_CUTOFF, "10"),
                           Dlg::Command(T::IDC_APPLY), Dlg::Call([&](CDialog& d) {
                               auto& t = static_cast<T&>(d);
                               QWidget* w = ui.WidgetOf(&t.m_wndPreview);
                               ASSERT_NE(w, nullptr);
                               // The frame is 5, 72, 300, 80 dialog units. Left 5 * 6 / 4 = 7.5 is
                               // cut to 7, top 72 * 11 / 8 = 99, right 305 * 6 / 4 = 457.5 is cut
                               // to 457, and bottom 152 * 11 / 8 = 209, giving 450 by 110.
                               preview = w->geometry();
                               shot = w->grab().toImage();
                               nRedrawsBefore = t.m_wndPreview.GetRedrawCount();
                               // A line down moves the position to 1, as the scroll bar value
                               // below shows, and must repaint the preview, which the redraw
                               // counts check.
                               t.m_wndPreview.SendMessage(WM_VSCROLL, TrimPreviewWnd::SB_LINEDOWN);
                               nRedrawsAfter = t.m_wndPreview.GetRedrawCount();
                               // The scroll bars show the window's ranges and positions ...
                               QScrollBar* vert = nullptr;
                               for (QScrollBar* b : w->findChildren<QScrollBar*>())
                                   if (b->orientation() == Qt::Vertical)
                                       vert = b;
                               ASSERT_NE(vert, nullptr);
                               EXPECT_EQ(vert->value(), 1);
                               EXPECT_EQ(vert->maximum(), t.m_wndPreview.GetVScrollMax());
                               EXPECT_GT(vert->maximum(), 1);
                               // ... and a click on the arrow scrolls by a line.
                               vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                               QCoreApplication::processEvents();
                               nPosAfterArrow = t.m_wndPreview.GetVScrollPos();
                               EXPECT_EQ(vert->value(), nPosAfterArrow);
                           }),
                           Dlg::Cancel()});
    T dlg;
    // 20 A, 20 T, then 2000 C gives enough letters to need vertical scrolling, and the cutoff of
    // 10 leaves the first 10 outside the kept range.
    dlg.m_strSequence = CString(std::string(20, 'A') + std::string(20, 'T') + std::string(2000, 'C'));
    dlg.DoModal();
    ASSERT_FALSE(shot.isNull());
    // The preview covers frame 5016 (5, 72, 300, 80 dialog units).
    EXPECT_EQ(preview, QRect(7, 99, 450, 110));
    int green = 0, red = 0, blue = 0, grey = 0;
    const QColor face = QtPaintDC::Colour(GetSysColor(COLOR_BTNFACE));
    // Only exact colours are counted: the three letter colours and the button face colour, each of
    // which must appear somewhere in the grab.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
        {
            const QColor c = shot.pixelColor(x, y);
            green += c == QColor(0, 128, 0);
            red += c == QColor(192, 0, 0);
            blue += c == QColor(0, 0, 192);
            grey += c == face;
        }
    EXPECT_GT(grey, 0) << "the first 10 letters are outside the kept range";
    EXPECT_GT(green, 0);
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_GT(nRedrawsAfter, nRedrawsBefore);
    EXPECT_EQ(nPosAfterArrow, 2);
}

}  // namespace
