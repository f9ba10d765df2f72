/*
 * Reads a sequence file through CSeqio into CSequence records that the window owns in m_records,
 * lists them in a table, and shows the selected record as numbered text. When the file holds trace
 * data, it also shows a chromatogram with its run information. Export hands the same records back
 * to CSeqio, in a format picked from the writable formats in the order kept in the profile. The
 * other menu commands run the libraries' own dialogs. Records are freed whenever a successful read
 * replaces them and when the window is destroyed, and the window geometry round-trips through the
 * [Window] section of the profile.
 */
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "ChromatogramView.h"
#include "conversion/Seqio.h"
#include "conversion/Sequence.h"
#include "conversion/traces/TraceData.h"
#include "platform-qt/QtBackend.h"
#include "platform/afx.h"
#include "utilities/CFontHandler.h"
#include "utilities/HVFileDialog.h"
#include "utilities/HVHyperLink.h"
#include "utilities/HVLink.h"
#include "utilities/HVUpdates.h"

#ifndef TESSELON_GUI_VERSION
// Builds without a version definition report "0", both in the update check's comparison and in its
// messages.
#define TESSELON_GUI_VERSION "0"
#endif
#ifndef TESSELON_GUI_HOMEPAGE
// Builds without a homepage definition use a fixed address as the About box link target.
#define TESSELON_GUI_HOMEPAGE "https://updates.example.org/"
#endif

namespace {

// Unlike the back end's Latin-1 conversion, library strings are read as UTF-8 here, matching the
// UTF-8 paths this window passes to CSeqio.
QString Q(const CString& s)
{
    return QString::fromUtf8(static_cast<const char*>(s));
}

// Frees sequences the library put in an array that never reached m_records, then empties the array
// so it holds no pointer to a freed sequence.
void DeleteAll(CPtrArray& arr)
{
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        delete static_cast<CSequence*>(arr[i]);
    arr.RemoveAll();
}

// The About box: a template of this program's own, with the project page as
// an hvu hyperlink.
constexpr UINT kIdLink = 1003;
// A modal About dialog built from the named template; the control with ID kIdLink is taken over by
// the hyperlink member.
class AboutDialog : public CDialog {
public:
    AboutDialog() : CDialog("IDD_GUI_ABOUT") {}
    HVHyperLink m_link;

protected:
    BOOL OnInitDialog() override
    {
        // The target address is given before the control is subclassed; then the base class runs
        // its usual initialisation and its result is returned.
        m_link.SetURL(TESSELON_GUI_HOMEPAGE);
        m_link.SubclassDlgItem(kIdLink, this);
        return CDialog::OnInitDialog();
    }
};

}  // namespace

// Codes outside the five known types give an empty cell.
QString SequenceTypeName(int nType)
{
    switch (nType)
    {
    case SEQTYPE_DNA: return "DNA";
    case SEQTYPE_RNA: return "RNA";
    case SEQTYPE_PROTEIN: return "Protein";
    case SEQTYPE_NUCLEOTIDE: return "Nucleotide";
    case SEQTYPE_UNKNOWN: return "Unknown";
    default: return "";
    }
}

// Example: 125 letters give a number width of 3 and lines starting "  1", " 61" and "121", and the
// last line holds a single group of 5. Each group is preceded by a space and each line ends with a
// newline. An empty string gives an empty result.
QString FormatSequence(const QString& strSequence)
{
    QString out;
    // The width comes from the total length, so all line numbers right-align to the widest; the
    // max with 1 only matters for an empty sequence, where no line is written.
    const int nWidth = QString::number(std::max<qsizetype>(1, strSequence.size())).size();
    for (qsizetype i = 0; i < strSequence.size(); i += 60)
    {
        out += QString::number(i + 1).rightJustified(nWidth);
        // Groups of ten run to the end of the line or of the sequence, whichever comes first, so
        // only a final group can be shorter.
        for (qsizetype j = i; j < std::min(i + 60, strSequence.size()); j += 10)
            out += ' ' + strSequence.mid(j, std::min<qsizetype>(10, std::min(i + 60, strSequence.size()) - j));
        out += '\n';
    }
    return out;
}

// Builds a table of records above a vertical splitter. The splitter holds the sequence text and,
// hidden until a trace is read, the chromatogram pane with its run information label.
MainWindow::MainWindow(QtBackend& ui) : m_ui(ui), m_pFont(std::make_unique<CFontHandler>())
{
    setWindowTitle("tesselon-gui");
    setAcceptDrops(true);

    m_pTable = new QTableWidget(0, 5);
    m_pTable->setHorizontalHeaderLabels({"Name", "Type", "Length", "Accession", "Description"});
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->verticalHeader()->setVisible(false);
    // Moving the table's current row shows that record; ShowRecords relies on this signal when it
    // selects the first row.
    connect(m_pTable, &QTableWidget::currentCellChanged, this,
            [this](int nRow, int, int, int) { ShowSequence(nRow); });

    m_pSequence = new QPlainTextEdit;
    m_pSequence->setReadOnly(true);
    m_pSequence->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_pChromatogram = new ChromatogramView;
    auto* pScroll = new QScrollArea;
    pScroll->setWidget(m_pChromatogram);
    // The chromatogram keeps its own width instead of being shrunk to the viewport, so long traces
    // scroll sideways.
    pScroll->setWidgetResizable(false);
    pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* pTraceInfo = new QLabel;
    // OpenFile finds this label by its object name.
    pTraceInfo->setObjectName("traceInfo");
    pTraceInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pTraceInfo->setWordWrap(true);
    auto* pTracePane = m_pTracePane = new QWidget;
    auto* pTraceLayout = new QVBoxLayout(pTracePane);
    pTraceLayout->setContentsMargins(0, 0, 0, 0);
    pTraceLayout->addWidget(pScroll, 1);
    pTraceLayout->addWidget(pTraceInfo);

    // The scroll area's height is a throw-away view's size hint plus 24 pixels, so the curves are
    // not squeezed below their preferred height.
    pScroll->setMinimumHeight(ChromatogramView().sizeHint().height() + 24);
    auto* pBottom = m_pBottom = new QSplitter(Qt::Vertical);
    pBottom->addWidget(m_pSequence);
    pBottom->addWidget(pTracePane);
    // Stays hidden until OpenFile reads a file with trace data.
    pTracePane->hide();
    pBottom->setObjectName("detail");

    auto* pSplit = new QSplitter(Qt::Vertical);
    pSplit->addWidget(m_pTable);
    pSplit->addWidget(pBottom);
    // Extra height goes one third to the table and two thirds to the detail area.
    pSplit->setStretchFactor(0, 1);
    pSplit->setStretchFactor(1, 2);
    setCentralWidget(pSplit);

    m_pStatus = new QLabel("Open a sequence file (File > Open, or drop it here)");
    statusBar()->addWidget(m_pStatus, 1);

    // Menus and font come after the widgets exist, since ApplyFont sets the font of m_pSequence.
    BuildMenus();
    ApplyFont();
    resize(900, 640);
    // A geometry saved by closeEvent replaces the default size; an empty entry leaves 900 by 640.
    const CString strGeometry = AfxGetApp()->GetProfileString("Window", "Geometry");
    if (!strGeometry.IsEmpty())
        restoreGeometry(QByteArray::fromBase64(QByteArray(static_cast<const char*>(strGeometry))));
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    // Geometry is stored as Base64 text because the profile holds strings; the constructor decodes
    // it.
    AfxGetApp()->WriteProfileString("Window", "Geometry", saveGeometry().toBase64().constData());
    QMainWindow::closeEvent(pEvent);
}

MainWindow::~MainWindow()
{
    // The window owns the records; the widgets are its children and go with it.
    ClearRecords();
}

void MainWindow::BuildMenus()
{
    // Each action gets an object name so that Action() can find it, and a shortcut only when one
    // is given.
    auto add = [this](QMenu* pMenu, const QString& strText, const QString& strName, auto fn,
                      QKeySequence key = QKeySequence()) {
        QAction* pAction = pMenu->addAction(strText, this, fn);
        pAction->setObjectName(strName);
        if (!key.isEmpty())
            pAction->setShortcut(key);
        return pAction;
    };
    QMenu* pFile = menuBar()->addMenu("&File");
    add(pFile, "&Open...", "open", [this] { Open(); }, QKeySequence::Open);
    QAction* pExport = add(pFile, "&Export...", "export", [this] { Export(); }, QKeySequence("Ctrl+E"));
    // Stays disabled until OpenFile has read a file.
    pExport->setEnabled(false);
    add(pFile, "Export &Format Order...", "formatOrder", [this] { EditExportFormatOrder(); });
    pFile->addSeparator();
    add(pFile, "E&xit", "exit", [this] { close(); }, QKeySequence::Quit);

    QMenu* pView = menuBar()->addMenu("&View");
    add(pView, "&Font...", "font", [this] { ChooseFont(); });
    pView->addSeparator();
    add(pView, "Zoom &In", "zoomIn", [this] { m_pChromatogram->ZoomIn(); }, QKeySequence::ZoomIn);
    add(pView, "Zoom &Out", "zoomOut", [this] { m_pChromatogram->ZoomOut(); }, QKeySequence::ZoomOut);

    QMenu* pHelp = menuBar()->addMenu("&Help");
    add(pHelp, "Check for &Updates...", "updates", [this] { CheckForUpdates(); });
    add(pHelp, "Create &Desktop Shortcut", "shortcut", [this] { CreateDesktopShortcut(); });
    pHelp->addSeparator();
    add(pHelp, "&About tesselon-gui...", "about", [this] { About(); });
}

QAction* MainWindow::Action(const QString& strName) const
{
    // Looks up an action by the object name given in BuildMenus; an unknown name gives null.
    return findChild<QAction*>(strName);
}

void MainWindow::ApplyFont()
{
    // Shows the font chosen in CFontHandler in the sequence view only; the monospace hint steers
    // Qt's matching when the mapped face is not available.
    LOGFONT lf{};
    m_pFont->GetLogFont(&lf);
    QFont font = QtBackend::FontFromLogFont(lf);
    font.setStyleHint(QFont::Monospace);
    m_pSequence->setFont(font);
}

void MainWindow::ClearRecords()
{
    // Deletes the owned sequences and empties the list; the table is refilled by ShowRecords
    // afterwards.
    for (CSequence* p : m_records)
        delete p;
    m_records.clear();
}

void MainWindow::Open()
{
    CSeqio seqio;
    // The filter list comes from CSeqio's import formats, and OFN_FILEMUSTEXIST limits the choice
    // to existing files.
    HVFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, seqio.GetImportFilterString());
    // Cancelling leaves the records shown unchanged.
    if (dlg.DoModal() != IDOK)
        return;
    OpenFile(Q(dlg.GetPathName()));
}

// Reads the file into a local array first and replaces the records shown only on success. On every
// failure path it frees what was read and leaves the old records, title and trace in place.
bool MainWindow::OpenFile(const QString& strPath)
{
    // The path as UTF-8 bytes, kept alive for the whole call because the library calls and the
    // messages take its pointer.
    const QByteArray path = strPath.toUtf8();
    CSeqio seqio;
    CPtrArray arr;
    int nRead = 0;
    ChromatogramView::Trace trace;
    QString strRunInfo;
    try
    {
        // A false return from Open is reported as an unrecognised format, and nothing changes.
        if (!seqio.Open(path.constData(), CFile::modeRead, 0, 0))
        {
            AfxMessageBox(CString("The format of ") + path.constData() + " is not recognised.",
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        nRead = seqio.GetSeqArray(&arr);
        const int nFormat = seqio.GetFormat();
        // Trace data is examined only when records were read and the detected format is a trace
        // format.
        if (nRead > 0 && seqio.IsTraceData(nFormat))
        {
            TRACEDATA2 data;
            // A chromatogram is built only when all four channels and at least one point exist;
            // otherwise the trace stays empty and the pane is hidden below.
            if (seqio.GetTraceData(&data) && data.m_nPoints > 0 && data.m_pTraceG && data.m_pTraceA &&
                data.m_pTraceT && data.m_pTraceC)
            {
                // The channels are copied in G, A, T, C order into channel slots 0 to 3.
                const uint16_t* channels[4] = {data.m_pTraceG, data.m_pTraceA, data.m_pTraceT, data.m_pTraceC};
                for (int c = 0; c < 4; ++c)
                    trace.channels[c].assign(channels[c], channels[c] + data.m_nPoints);
                trace.strBases = Q(data.m_strBases);
                if (data.m_pPeaks)
                    trace.peaks.assign(data.m_pPeaks, data.m_pPeaks + data.m_strBases.GetLength());
                trace.nMaxValue = data.m_nMaxValue;
            }
            _TRACEINF info;
            if (seqio.GetTraceInfo(&info))
            {
                // Only non-empty fields are shown, as "label: value" joined by three spaces; for
                // example Sample "S1" and Lane "4" give "Sample: S1   Lane: 4".
                const std::pair<const char*, const CString*> rows[] = {
                    {"Sample", &info.m_strSample},       {"Comment", &info.m_strComment},
                    {"Lane", &info.m_strLane},           {"Signal", &info.m_strSignal},
                    {"Data range", &info.m_strDataRange}, {"Run date", &info.m_strRunDate},
                    {"Machine", &info.m_strMachine},     {"Base caller", &info.m_strBaseCaller},
                    {"Caller version", &info.m_strCallerVersion}, {"Peak spacing", &info.m_strPeakSpacing},
                    {"Mobility file", &info.m_strMobilityFile}, {"Matrix file", &info.m_strMatrixFile}};
                QStringList parts;
                for (const auto& [label, value] : rows)
                    if (!value->IsEmpty())
                        parts << QString("%1: %2").arg(label, Q(*value));
                strRunInfo = parts.join("   ");
            }
        }
    }
    catch (CUserException&)
    {
        // The library has shown its message box.
        DeleteAll(arr);
        return false;
    }
    catch (CFileException&)
    {
        // A read error frees whatever was read and reports it; the records already shown stay.
        DeleteAll(arr);
        AfxMessageBox(CString("Error reading ") + path.constData(), MB_OK | MB_ICONSTOP);
        return false;
    }
    // Sequences in the array with a count of zero or less mean that reading was cancelled, which
    // only sets the status text. An empty array also gets a message box.
    if (nRead <= 0 || arr.GetSize() == 0)
    {
        const bool bCancelled = arr.GetSize() > 0;
        DeleteAll(arr);
        m_pStatus->setText(bCancelled ? "Reading cancelled" : "No sequences read");
        if (!bCancelled)
            AfxMessageBox(CString("No sequences were read from ") + path.constData(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    // Only after a successful read are the old records freed and the new ones moved over;
    // RemoveAll then drops the array's pointers so nothing deletes them twice.
    ClearRecords();
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        m_records.push_back(static_cast<CSequence*>(arr[i]));
    arr.RemoveAll();
    m_strFile = strPath;

    // The trace is set every time, which also clears a previous file's chromatogram when this file
    // has none.
    m_pChromatogram->SetTrace(std::move(trace));
    m_pTracePane->setVisible(!m_pChromatogram->IsEmpty());
    if (m_pTracePane->isVisible())
        m_pBottom->setSizes({1, 3});  // the curves get most of the room, the text its minimum
    if (auto* pInfo = findChild<QLabel*>("traceInfo"))
        pInfo->setText(strRunInfo);

    const QString strFormat = QString::fromUtf8(seqio.GetFormatName(seqio.GetFormat()));
    setWindowTitle(QFileInfo(strPath).fileName() + " - tesselon-gui");
    // For example "seq.ab1: 1 record, " followed by the format name; the singular is used only for
    // exactly one record.
    m_pStatus->setText(QString("%1: %2 %3, %4").arg(QFileInfo(strPath).fileName()).arg(m_records.size())
                           .arg(m_records.size() == 1 ? "record" : "records", strFormat));
    Action("export")->setEnabled(true);
    ShowRecords();
    return true;
}

void MainWindow::ShowRecords()
{
    // clearContents deletes the old items before the row count is set to the new number of
    // records.
    m_pTable->clearContents();
    m_pTable->setRowCount(static_cast<int>(m_records.size()));
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i)
    {
        const CSequence& s = *m_records[static_cast<size_t>(i)];
        auto* pLength = new QTableWidgetItem;
        // The length is stored as a number, not as text.
        pLength->setData(Qt::DisplayRole, s.m_nLength);
        m_pTable->setItem(i, 0, new QTableWidgetItem(Q(s.m_strName)));
        m_pTable->setItem(i, 1, new QTableWidgetItem(SequenceTypeName(s.m_nType)));
        m_pTable->setItem(i, 2, pLength);
        m_pTable->setItem(i, 3, new QTableWidgetItem(Q(s.m_strAccession)));
        // simplified() folds line breaks and runs of spaces in long descriptions into single
        // spaces.
        m_pTable->setItem(i, 4, new QTableWidgetItem(Q(s.m_strDescription).simplified()));
    }
    m_pTable->resizeColumnsToContents();
    // Setting the first cell fires currentCellChanged, which shows the record. The direct call
    // below also covers an empty list, and a first row that was already current, when no signal
    // comes.
    if (!m_records.empty())
        m_pTable->setCurrentCell(0, 0);
    ShowSequence(m_records.empty() ? -1 : 0);
}

void MainWindow::ShowSequence(int nRow)
{
    // A row outside the records, such as -1 for none, empties the view.
    if (nRow < 0 || nRow >= static_cast<int>(m_records.size()))
    {
        m_pSequence->clear();
        return;
    }
    const CSequence& s = *m_records[static_cast<size_t>(nRow)];
    // A header line ">name description" followed by the numbered body from FormatSequence.
    m_pSequence->setPlainText(QString(">%1 %2\n").arg(Q(s.m_strName), Q(s.m_strDescription).simplified()) +
                              FormatSequence(Q(s.m_strSequence)));
}

void MainWindow::Export()
{
    // There is nothing to write before a file has been read.
    if (m_records.empty())
        return;
    CSeqio seqio;
    CPtrArray order;
    // Reads the saved order of writable formats from the [Export] Formats entry that
    // EditExportFormatOrder edits; the filter string lists the formats in that same order.
    seqio.LoadFormatListOrder(order, kExportSection, kExportEntry, FORMAT_WRITE);
    const CString strFilter = seqio.LoadFilterString(order, 0);
    std::vector<int> formats;
    // The library's entries are heap ints: each value is copied and each entry freed, so formats[n
    // - 1] is the format of filter n.
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
    {
        formats.push_back(*static_cast<int*>(order[i]));
        delete static_cast<int*>(order[i]);
    }
    order.RemoveAll();

    // The default name is the open file's name up to its last dot, so "a.b.gb" gives "a.b".
    const QString strBase = QFileInfo(m_strFile).completeBaseName();
    HVFileDialog dlg(FALSE, nullptr, strBase.toUtf8().constData(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     strFilter);
    if (dlg.DoModal() != IDOK)
        return;
    const DWORD nIndex = dlg.m_ofn.nFilterIndex;
    // A filter index outside 1 to the number of formats writes nothing.
    if (nIndex < 1 || nIndex > formats.size())
        return;
    ExportFile(Q(dlg.GetPathName()), formats[nIndex - 1]);
}

bool MainWindow::ExportFile(const QString& strPath, int nFormat)
{
    const QByteArray path = strPath.toUtf8();
    CPtrArray arr;
    // The array only borrows the records: RemoveAll at the end drops the pointers, and m_records
    // keeps ownership.
    for (CSequence* p : m_records)
        arr.Add(p);
    CSeqio seqio;
    bool bWritten = false;
    try
    {
        // The file is created in binary write mode for the chosen format; a false return means
        // that format cannot be written there.
        if (!seqio.Open(path.constData(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nFormat, 0))
        {
            AfxMessageBox(CString(seqio.GetFormatName(nFormat)) + " files cannot be written to " + path.constData(),
                          MB_OK | MB_ICONSTOP);
            return false;
        }
        // Any nonzero return of PutSeqArray counts as written, and the file is closed before the
        // status is set.
        bWritten = seqio.PutSeqArray(&arr) != 0;
        seqio.Close();
    }
    catch (CUserException&)
    {
        // Cancelled in a dialog, or the library has told the user.
        bWritten = false;
    }
    catch (CFileException&)
    {
        AfxMessageBox(CString("Error writing ") + path.constData(), MB_OK | MB_ICONSTOP);
        bWritten = false;
    }
    arr.RemoveAll();
    m_pStatus->setText(bWritten ? QString("Exported to %1 (%2)").arg(strPath, QString::fromUtf8(seqio.GetFormatName(nFormat)))
                                : QString("Nothing exported"));
    return bWritten;
}

void MainWindow::EditExportFormatOrder()
{
    CSeqio seqio;
    // The library's own dialog reorders the writable formats and stores the order under the same
    // section and entry that Export reads.
    seqio.DoEditFormatList(FORMAT_WRITE, "Order of the export formats:", kExportSection, kExportEntry);
}

void MainWindow::ChooseFont()
{
    // The view changes only when the font dialog ends with OK.
    if (m_pFont->Select() == IDOK)
        ApplyFont();
}

void MainWindow::CheckForUpdates()
{
    // The built-in update address, unless the profile names another
    // ([Updates] URL=...).
    const CString strURL = AfxGetApp()->GetProfileString("Updates", "URL");
    HVUpdates updates = strURL.IsEmpty() ? HVUpdates() : HVUpdates(strURL);
    // The wait cursor covers the blocking download and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int bGot = updates.DownloadUpdateData();
    QApplication::restoreOverrideCursor();
    if (!bGot)
    {
        AfxMessageBox(CString("The update server could not be reached (") + updates.GetUpdateURL() +
                          ").\nCheck your network connection and try again later.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strVersion;
    // A missing or empty [Versions] Program entry in the downloaded data is reported as such.
    if (!updates.GetUpdateProfileString("Versions", "Program", strVersion) || strVersion.IsEmpty())
    {
        AfxMessageBox("The update information holds no program version.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QString strLatest = Q(strVersion).trimmed();
    // The trimmed text is compared with this build's version as a string, so any difference, older
    // or newer, is reported as an available version.
    if (strLatest == TESSELON_GUI_VERSION)
        AfxMessageBox(CString("tesselon-gui ") + TESSELON_GUI_VERSION + " is up to date.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(CString("Version ") + strVersion + " is available (this is " + TESSELON_GUI_VERSION + ").",
                      MB_OK | MB_ICONINFORMATION);
}

void MainWindow::About()
{
    AboutDialog dlg;
    dlg.DoModal();
}

void MainWindow::CreateDesktopShortcut()
{
    HVLink link;
    // The shortcut points at the running executable.
    const QString strExe = QApplication::applicationFilePath();
    const LONG hr = link.CreateShortcut(strExe.toUtf8().constData(), "", "tesselon-gui", false);
    // A zero result means success. Other results are shown in hexadecimal, with negative ones
    // shown as their unsigned value.
    if (hr == 0)
        AfxMessageBox("A shortcut to tesselon-gui is on your desktop.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(CString("The desktop shortcut could not be made (error ") +
                          QString::number(static_cast<qulonglong>(static_cast<unsigned long>(hr)), 16).toUtf8().constData() +
                          ").",
                      MB_OK | MB_ICONEXCLAMATION);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Any drag carrying URLs is accepted here; dropEvent then picks a local file.
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* pEvent)
{
    const QList<QUrl> urls = pEvent->mimeData()->urls();
    // Only the first local file of a drop is opened, and a drop with only remote URLs is ignored.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
        {
            pEvent->acceptProposedAction();
            OpenFile(url.toLocalFile());
            return;
        }
}
