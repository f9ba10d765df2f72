// A desktop host outside the tree: reads a file with the conversion library
// while the Qt back end shows its progress window, then shows hvu's.
// Usage: consumer-qt SEQUENCE_FILE   (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "conversion/Seqio.h"
#include "platform-qt/QtBackend.h"
#include "platform/afx.h"
#include "utilities/HVProgressWnd.h"
#include "utilities/HvuInit.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: consumer-qt SEQUENCE_FILE\n");
        return 2;
    }
    QtBackend ui;
    ui.SetAnswerUnscripted(true);
    CWinApp app("ConsumerQt");
    app.SetBackend(&ui);
    InitTesselonDll();
    InitHvuDll();

    CSeqio seqio;
    CPtrArray arr;
    if (!seqio.Open(argv[1], CFile::modeRead, 0, 0) || seqio.GetSeqArray(&arr) <= 0 || arr.GetSize() == 0)
    {
        std::fprintf(stderr, "consumer-qt: cannot read %s\n", argv[1]);
        return 1;
    }
    HVProgressWnd wnd(nullptr, "Progress", 0);
    QWidget* w = ui.WidgetOf(&wnd);
    if (w == nullptr || !w->isVisible())
    {
        std::fprintf(stderr, "consumer-qt: the progress window has no widget\n");
        return 1;
    }
    std::printf("consumer-qt: %d records, progress window \"%s\"\n", static_cast<int>(arr.GetSize()),
                w->windowTitle().toLocal8Bit().constData());
    for (int i = 0; i < arr.GetSize(); ++i)
        delete static_cast<CSequence*>(arr[i]);
    app.SetBackend(nullptr);
    return 0;
}
