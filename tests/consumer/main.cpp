// A host outside the tree: loads both libraries, lists the catalogue, shows
// hvu's progress window and reads a file with the conversion library (whose
// own progress window copy runs beside hvu's), and uses hvu's font handler,
// hyperlink, file and folder dialogs. Given the address of an HTTP server, it
// also reads the update file there and downloads a file.
// Usage: consumer SEQUENCE_FILE [UPDATE_SERVER_URL]
#include "conversion/Seqio.h"
#include "platform/afx.h"
#include "utilities/CFontHandler.h"
#include "utilities/HVFileDialog.h"
#include "utilities/HVFolderDialog.h"
#include "utilities/HVHyperLink.h"
#include "utilities/HVProgressWnd.h"
#include "utilities/HVUpdates.h"
#include "utilities/HvuInit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// Reads Versions/Program of SERVER/download/updates.dat and downloads
// SERVER/download/setup.bin beside the sequence file's output.
int CheckUpdates(const char* lpszServer, HeadlessBackend& ui)
{
    const std::string server = lpszServer;
    HVUpdates updates((server + "/download/updates.dat").c_str());
    CString version;
    if (!updates.GetUpdateProfileString("Versions", "Program", version))
    {
        std::fprintf(stderr, "consumer: no update information at %s\n", lpszServer);
        return 1;
    }
    char szLocal[] = "/tmp/consumer-download-XXXXXX";
    const int fd = mkstemp(szLocal);
    if (fd < 0)
        return 1;
    close(fd);
    const int ok = updates.DownloadFile(nullptr, (server + "/download/setup.bin").c_str(), szLocal);
    CFileStatus status;
    const bool bHaveFile = CFile::GetStatus(szLocal, status);
    std::remove(szLocal);
    if (!ok || !bHaveFile || !ui.MessageBoxes().empty())
    {
        std::fprintf(stderr, "consumer: download from %s failed\n", lpszServer);
        return 1;
    }
    std::printf("consumer: update version %s, downloaded %lld bytes\n", static_cast<const char*>(version),
                static_cast<long long>(status.m_size));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: consumer SEQUENCE_FILE [UPDATE_SERVER_URL]\n");
        return 2;
    }
    CWinApp app("Consumer");
    HeadlessBackend ui;
    app.SetBackend(&ui);
    InitTesselonDll();
    InitHvuDll();

    CSeqio seqio;
    if (seqio.GetFormatCount() != 28 || CString(seqio.GetFormatName(9)) != "GenBank")
    {
        std::fprintf(stderr, "consumer: unexpected catalogue\n");
        return 1;
    }

    HVProgressWnd progress(nullptr, "Consumer", 0);
    progress.SetRange(0, 4, 1);
    progress.StepIt();
    progress.StepIt();
    CString caption;
    progress.GetWindowText(caption);
    if (caption != "Consumer [50%]")
    {
        std::fprintf(stderr, "consumer: progress caption \"%s\"\n", static_cast<const char*>(caption));
        return 1;
    }

    CFontHandler font;
    LOGFONT lf{};
    font.GetLogFont(&lf);
    HVHyperLink link;
    link.SetURL("https://example.org/");
    HVFileDialog save(FALSE, "fasta", "out", OFN_OVERWRITEPROMPT, seqio.GetFilterString(FORMAT_WRITE, 0, 1));
    ui.ScriptDialog(AFX_IDD_FILEDIALOG, {Dlg::Cancel()});
    HVFolderDialog folder("/tmp", "");
    if (CString(lf.lfFaceName) != "Fixedsys" || link.GetURL() != "https://example.org/" ||
        save.DoModal() != IDCANCEL || folder.Show() != 0 || folder.GetFolderName() != "/tmp")
    {
        std::fprintf(stderr, "consumer: unexpected font, link or dialog results\n");
        return 1;
    }

    if (!seqio.Open(argv[1], CFile::modeRead, 0, 0))
    {
        std::fprintf(stderr, "consumer: %s not recognised\n", argv[1]);
        return 1;
    }
    CPtrArray records;
    const int n = seqio.GetSeqArray(&records);
    for (int i = 0; i < records.GetSize(); ++i)
        delete static_cast<CSequence*>(records[i]);
    std::printf("consumer: %d formats, %d records in %s\n", seqio.GetFormatCount(), n, argv[1]);
    if (n <= 0)
        return 1;
    return argc == 3 ? CheckUpdates(argv[2], ui) : 0;
}
