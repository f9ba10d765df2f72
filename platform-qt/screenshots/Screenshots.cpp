// Renders every dialog and window of a library with the Qt back end to PNG
// files, for the README and for checking layouts by eye.
//
//   tesselon-screenshots OUTDIR   the conversion library's dialogs, its
//                                 progress window and a message box
//   hvu-screenshots OUTDIR        the utilities library's windows and the
//                                 common dialogs it uses
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Offscreen windows
// have no frame, so a plain title bar with the window's caption is drawn
// above each picture (with "?" for context help and "x" for the system
// menu, as the window's styles ask).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstring>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <string>

#include "platform-qt/QtBackend.h"
#include "platform/afx.h"
#ifdef SCREENSHOTS_HVU
#include "utilities/HVProgressWnd.h"
#include <QFileDialog>

#include "platform/CommonDialogs.h"
#include "utilities/HVHyperLink.h"
#include "utilities/HvuInit.h"
#else
#include "conversion/FormatHandler.h"
#include "conversion/ProgressWindow.h"
#include "conversion/Seqio.h"
#include "conversion/formats/AddModifierDialog.h"
#include "conversion/formats/SequinDialog.h"
#include "conversion/processing/AlignmentProcessingDialog.h"
#include "conversion/processing/DegapDialog.h"
#include "conversion/traces/TraceProcessingDialog.h"
#endif

// Each library's own progress window.
#ifdef SCREENSHOTS_HVU
using ShotProgressWindow = HVProgressWnd;
#else
using ShotProgressWindow = tesselon::ProgressWindow;
#endif

namespace
{

// Set once by main before any Save; g_nSaved counts only pictures actually written and is printed
// at the end.
QString g_outDir;
int g_nSaved = 0;

// The picture of a top-level widget under a drawn title bar.
QImage Framed(QWidget& w, bool bHelp, bool bClose)
{
    const QImage client = w.grab().toImage();
    QFont font = QtBackend::DialogFont("MS Sans Serif", 8);
    font.setBold(true);
    // The bar is the bold font's height plus 8; the image adds a 1-pixel grey border left, right
    // and below (width + 2, height + bar + 1).
    const int bar = QFontMetrics(font).height() + 8;
    QImage img(client.width() + 2, client.height() + bar + 1, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    p.fillRect(QRect(1, 0, client.width(), bar), QColor(0, 0, 128));
    p.setFont(font);
    p.setPen(Qt::white);
    // The caption stops 60 pixels short of the right edge, leaving room for the buttons.
    p.drawText(QRect(6, 0, client.width() - 60, bar), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    // x is the right edge of the next button; each button is bar - 6 square, and x moves left by
    // bar - 4, leaving a 2-pixel gap: bar 21 gives 15-pixel buttons at 17-pixel steps.
    int x = client.width() - 4;
    auto button = [&](const char* text) {
        const QRect r(x - bar + 6, 3, bar - 6, bar - 6);
        p.fillRect(r, QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(text));
        x -= bar - 4;
    };
    // The close button goes first so it sits rightmost, with help to its left.
    if (bClose)
        button("x");
    if (bHelp)
        button("?");
    p.drawImage(1, bar, client);
    return img;
}

void Save(QWidget* w, const char* lpszName, bool bHelp = true, bool bClose = true)
{
    if (w == nullptr)
    {
        std::fprintf(stderr, "screenshots: no window for %s\n", lpszName);
        return;
    }
    // Pending layout and paint events are run first so the grab shows the window's current state.
    QCoreApplication::processEvents();
    const QString path = QDir(g_outDir).filePath(QString::fromLatin1(lpszName) + ".png");
    if (!Framed(*w, bHelp, bClose).save(path))
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.toLocal8Bit().constData());
    else
        ++g_nSaved;
}

// A script step that saves the open dialog.
Dlg::Step Shoot(QtBackend& ui, const char* lpszName)
{
    // The step keeps ui by reference and the name pointer, so both must outlive the script's run;
    // help and close buttons follow WS_EX_CONTEXTHELP and WS_SYSMENU.
    return Dlg::Call([&ui, lpszName](CDialog& d) {
        Save(ui.WidgetOf(&d), lpszName, (d.GetExStyle() & WS_EX_CONTEXTHELP) != 0, (d.GetStyle() & WS_SYSMENU) != 0);
    });
}

void ShootProgress(QtBackend& ui, const char* lpszName, const char* lpszTitle)
{
    // A progress window on the stack, left at 40 of 0 to 100 so the bar is part filled; it is
    // destroyed when the function returns.
    ShotProgressWindow wnd(nullptr, lpszTitle, 0);
    wnd.SetRange(0, 100, 1);
    wnd.SetText("Reading file %s", "U49845.gb");
    wnd.SetPos(40);
    Save(ui.WidgetOf(&wnd), lpszName, false, false);
}

#ifdef SCREENSHOTS_HVU
// The common dialogs the utilities use: Qt's file dialog and folder picker,
// the font dialog's template.
void ShootCommonDialogs(QtBackend& ui)
{
    // A scratch folder of neutral name, since the pictures show its path.
    const QString dir = QDir(QDir::tempPath()).filePath("tesselon-screenshots");
    // A scratch folder with three small sequence files, so the file dialog has something to list;
    // it is removed at the end.
    QDir().mkpath(dir + "/sequences");
    for (const char* name : {"U49845.gb", "alignment.aln", "reads.fasta"})
    {
        QFile f(dir + "/sequences/" + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(">x\nACGT\n");
    }
    // main answers unscripted dialogs automatically; that is switched off here so the file dialog
    // and folder picker really show, and the hook below grabs and closes them.
    ui.SetAnswerUnscripted(false);  // the real pickers, not their templates
    // Only QFileDialogs are handled: each is resized to a fixed size for a steady picture, saved
    // under the name its label selects, then rejected so DoModal and BrowseForFolder return.
    ui.SetShownHook([](QWidget& w, const CString& strLabel) {
        auto* fd = qobject_cast<QFileDialog*>(&w);
        if (fd == nullptr)
            return;
        fd->resize(560, 340);
        Save(fd, strLabel == "folder picker" ? "hvu-folder-picker" : "hvu-file-dialog", false, true);
        fd->reject();
    });
    // The string must live while DoModal runs, since lpstrInitialDir keeps only its pointer.
    const std::string folder = (dir + "/sequences").toStdString();
    CFileDialog open(TRUE, "fasta", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "Sequence files (*.fasta;*.gb;*.aln)|*.fasta;*.gb;*.aln|All files (*.*)|*.*||");
    open.m_ofn.lpstrInitialDir = folder.c_str();
    open.DoModal();
    CString chosen;
    ui.BrowseForFolder(nullptr, "Choose a folder", dir.toLocal8Bit().constData(), chosen);
    // The hook is cleared and automatic answers restored before the scripted dialogs that follow.
    ui.SetShownHook(nullptr);
    ui.SetAnswerUnscripted(true);
    QDir(dir).removeRecursively();

    // A host dialog with a hyperlink (a static turned into one).
    struct LinkDialog : CDialog
    {
        LinkDialog() : CDialog(9100u) {}
        HVHyperLink m_link;
        BOOL OnInitDialog() override
        {
            // Control 1001 is the third LTEXT of template 9100; subclassing turns that static into
            // the link.
            m_link.SubclassDlgItem(1001, this);
            m_link.SetURL("https://example.org/tesselon");
            return CDialog::OnInitDialog();
        }
    };
    // Template 9100 must be registered before DoModal builds LinkDialog from it.
    AfxRegisterHostResources(R"(
9100 DIALOG 0, 0, 200, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Tesselon reads and writes sequence files.",-1,7,7,186,8
    LTEXT           "Home page:",-1,7,22,40,8
    LTEXT           "https://example.org/tesselon",1001,50,22,140,8
    DEFPUSHBUTTON   "OK",IDOK,143,41,50,14
END
)",
                             "Screenshots");
    // The script is queued before DoModal: it shoots the open dialog, then Cancel closes it.
    ui.ScriptDialog(9100, {Shoot(ui, "hvu-hyperlink"), Dlg::Cancel()});
    LinkDialog about;
    about.DoModal();

    ui.SetFontFaces({"Courier New", "DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS"});
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Liberation Mono");
    // As in LOGFONT, a negative height asks for that character height.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from lf, one of the faces set above.
    CFontDialog font(&lf, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    ui.ScriptDialog(AFX_IDD_FONTDIALOG, {Shoot(ui, "hvu-font-dialog"), Dlg::Cancel()});
    font.DoModal();
}
#endif

#ifndef SCREENSHOTS_HVU
void ShootTesselon(QtBackend& ui)
{
    CWinApp* pApp = AfxGetApp();

    // Each dialog follows one pattern: queue a script, make the dialog, run it; the script shoots
    // it and Cancel ends the run.
    ui.ScriptDialog(DegapDialog::IDD, {Shoot(ui, "tesselon-5007-degap"), Dlg::Cancel()});
    DegapDialog degap;
    degap.DoModal();

    // The check box is ticked before the shot, so the picture shows it set.
    ui.ScriptDialog(AlignmentProcessingDialog::IDD,
                    {Dlg::Check(AlignmentProcessingDialog::IDC_REM_GAPS, true), Shoot(ui, "tesselon-5004-alignment"),
                     Dlg::Cancel()});
    AlignmentProcessingDialog align;
    align.DoModal();

    // Trimming settings go into the application's profile before the dialog is made.
    pApp->WriteProfileInt("TraceData", "TrimLeft", 1);
    pApp->WriteProfileInt("TraceData", "LeftTrimCutoff", 12);
    pApp->WriteProfileInt("TraceData", "TrimRight", 1);
    pApp->WriteProfileInt("TraceData", "RightTrimType", 1);
    pApp->WriteProfileInt("TraceData", "RightTrimCutoff", 420);
    ui.ScriptDialog(TraceProcessingDialog::IDD, {Shoot(ui, "tesselon-5005-trace-trimming"), Dlg::Cancel()});
    TraceProcessingDialog trim;
    std::string bases;
    // The 67-base pattern is walked by (i * 7 + i / 13) % 67 for 500 bases: i 0, 1 and 13 take
    // indices 0, 7 and 25.
    const char* const kBases = "ACGTTGCAAGCTTNGCATCGGATCCANNTGACGTACGGATTACAGGCATGAGCCACCGCGCCCGGCC";
    for (int i = 0; i < 500; ++i)
        bases += kBases[(i * 7 + i / 13) % 67];
    trim.m_strSequence = CString(bases);
    trim.DoModal();

    // Item 2 of list 5013 is selected before the shot.
    ui.ScriptDialog(5006, {Dlg::Select(5013, 2), Shoot(ui, "tesselon-5006-format-order"), Dlg::Cancel()});
    CSeqio seqio;
    seqio.DoEditFormatList(0x800, "Order of the export formats:", "Lists", "Export");

    // The Sequin dialogs, through a write; the message box of a missing title.
    pApp->WriteProfileInt("Degap", "ShowDegapDlg", 0);
    // Both scripts are queued before the write: the Sequin script types an organism, clicks Add
    // (whose dialog picks "strain", types text, is shot and accepted), applies and is shot, then
    // empties the title so OK brings up the message box the hook saves, and Cancel ends it.
    ui.ScriptDialog(AddModifierDialog::IDD, {Dlg::SelectString(AddModifierDialog::IDC_MODIFIER, "strain"),
                                             Dlg::SetText(AddModifierDialog::IDC_TEXT, "BALB/c"),
                                             Shoot(ui, "tesselon-5002-add-modifier"), Dlg::OK()});
    ui.ScriptDialog(SequinDialog::IDD,
                    {Dlg::SetText(SequinDialog::IDC_ORGANISM, "Mus musculus"), Dlg::Click(SequinDialog::IDC_ADD),
                     Dlg::Command(SequinDialog::IDC_APPLY), Shoot(ui, "tesselon-5001-sequin"),
                     Dlg::SetText(SequinDialog::IDC_TITLE, ""), Dlg::OK(), Dlg::Cancel()});
    // Only the box labelled "message box" is saved.
    ui.SetShownHook([](QWidget& w, const CString& strLabel) {
        if (strLabel == "message box")
            Save(&w, "tesselon-message-box", false, true);
    });
    // The write goes to a scratch file in OUTDIR only to raise these dialogs; it is removed
    // afterwards.
    const QString path = QDir(g_outDir).filePath("sequin-scratch.nt");
    {
        // The inner scope destroys out before the file is removed; arr holds a pointer to seq, and
        // both live in the same scope.
        CSeqio out;
        if (out.Open(path.toLocal8Bit().constData(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, 4,
                     LINEEND_LF))
        {
            CPtrArray arr;
            CSequence seq;
            seq.m_strName = "U49845";
            seq.m_strDescription = "Saccharomyces cerevisiae TCP1-beta gene";
            seq.m_strSequence = "GATCCTCCATATACAACGGTATCTCCACCTCAGGTTTAGATCTCAACAACGGAACCATTGCCGACATGAGACAGTTAGGTATCGTCGAGAGTTACAAGCTA";
            seq.m_nLength = seq.m_strSequence.GetLength();
            arr.Add(&seq);
            out.PutSeqArray(&arr);
        }
    }
    // Removed so OUTDIR holds only pictures.
    QFile::remove(path);
    ui.SetShownHook(nullptr);

    ShootProgress(ui, "tesselon-progress", "Tesselon");
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is made, since Qt chooses the platform then.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Checked after QApplication, which takes its own options out of argc and argv.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);

    QtBackend ui;
    // Unscripted dialogs are accepted at once, so nothing waits for a user.
    ui.SetAnswerUnscripted(true);
    CWinApp app("Tesselon");
    app.SetBackend(&ui);
#ifdef SCREENSHOTS_HVU
    InitHvuDll();
    ShootProgress(ui, "hvu-progress", "Progress");
    ShootCommonDialogs(ui);
#else
    InitTesselonDll();
    ShootTesselon(ui);
#endif
    // Script errors are printed; the exit status is 1 when any occurred, 2 for bad usage, 0
    // otherwise.
    for (const CString& err : ui.ScriptErrors())
        std::fprintf(stderr, "screenshots: %s\n", err.GetString());
    std::printf("%d pictures in %s\n", g_nSaved, g_outDir.toLocal8Bit().constData());
    // The application stops reaching the back end before the locals are destroyed.
    app.SetBackend(nullptr);
    return ui.ScriptErrors().empty() ? 0 : 1;
}
