#pragma once
// The main window of tesselon-gui: a desktop host of the conversion library
// and hvu. It reads and writes sequence files only through CSeqio, and uses
// the libraries' own dialogs (file dialog, progress window, font picker,
// export processing dialogs, format order) through the Qt back end.
#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QtBackend;
class CFontHandler;
class CSequence;
class ChromatogramView;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QtBackend& ui);
    ~MainWindow() override;

    // Reads a file; the records replace those shown. False (with the
    // library's message box shown) when it cannot be read or is cancelled.
    bool OpenFile(const QString& strPath);
    // Writes the records shown to a file in a catalogue format; the library
    // runs its processing dialogs for the format. False when nothing is
    // written.
    bool ExportFile(const QString& strPath, int nFormat);

    // The menu commands, as the menus run them.
    void Open();
    void Export();
    void EditExportFormatOrder();
    void ChooseFont();
    void CheckForUpdates();
    void About();
    void CreateDesktopShortcut();

    QTableWidget* Table() const { return m_pTable; }
    QPlainTextEdit* SequenceView() const { return m_pSequence; }
    ChromatogramView* Chromatogram() const { return m_pChromatogram; }
    const QString& FileName() const { return m_strFile; }
    int RecordCount() const { return static_cast<int>(m_records.size()); }
    QAction* Action(const QString& strName) const;

    // The profile section and entry of the export format order.
    static constexpr const char* kExportSection = "Export";
    static constexpr const char* kExportEntry = "Formats";

protected:
    void dragEnterEvent(class QDragEnterEvent* pEvent) override;
    void dropEvent(class QDropEvent* pEvent) override;
    // Keeps the window's place and size in the profile ([Window] Geometry).
    void closeEvent(class QCloseEvent* pEvent) override;

private:
    void BuildMenus();
    void ShowRecords();
    void ShowSequence(int nRow);
    void ApplyFont();
    void ClearRecords();

    QtBackend& m_ui;
    std::unique_ptr<CFontHandler> m_pFont;
    std::vector<CSequence*> m_records;
    QString m_strFile;
    QTableWidget* m_pTable = nullptr;
    QPlainTextEdit* m_pSequence = nullptr;
    QWidget* m_pTracePane = nullptr;
    class QSplitter* m_pBottom = nullptr;
    ChromatogramView* m_pChromatogram = nullptr;
    QLabel* m_pStatus = nullptr;
};

// The name shown for a sequence type code.
QString SequenceTypeName(int nType);
// A sequence laid out in lines of 60 in groups of ten, each line led by the
// position of its first letter.
QString FormatSequence(const QString& strSequence);
