// tesselon-gui: open, view, convert and trim sequence files on the desktop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "GuiHost.h"
#include "MainWindow.h"

namespace {

// Printed for --help and after an unknown option.
const char* const kUsage =
    "Usage: tesselon-gui [OPTION]... [FILE]\n"
    "Open, view, convert and trim sequence files: the formats of the Tesselon\n"
    "conversion library (GenBank, EMBL, FASTA, alignments, ABI and SCF\n"
    "chromatograms, ...), with its own dialogs for export options.\n"
    "\n"
    "  FILE            a sequence file to open at start\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Settings (font, export options, format order) are kept in\n"
    "$XDG_CONFIG_HOME/tesselon-gui/tesselon-gui.ini (~/.config without it).\n"
    "Qt options such as -platform offscreen are accepted too.\n";

}  // namespace

int main(int argc, char** argv)
{
    // Help and version are answered before QApplication exists, so they work without a display.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0)
        {
            std::printf("tesselon-gui %s\n", TESSELON_GUI_VERSION);
            return 0;
        }
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("tesselon-gui");
    QApplication::setDesktopFileName("tesselon-gui");
    QApplication::setWindowIcon(QIcon::fromTheme("tesselon-gui", QIcon(":/tesselon-gui.png")));
    // QApplication has already removed the Qt options it knows, such as -platform, so any
    // remaining argument starting with '-' is unknown and exits with status 2.
    const QStringList args = QApplication::arguments().mid(1);
    for (const QString& arg : args)
        if (arg.startsWith('-'))
        {
            std::fprintf(stderr, "tesselon-gui: unknown option %s\n%s", arg.toLocal8Bit().constData(), kUsage);
            return 2;
        }

    // The host is made after QApplication, as it requires; the window is declared after the host
    // and is therefore destroyed before it.
    GuiHost host;
    MainWindow window(host.Ui());
    window.show();
    // With several file arguments, only the last one is opened.
    if (!args.isEmpty())
        window.OpenFile(args.last());
    return QApplication::exec();
}
