// A host outside the tree: loads both libraries, lists the catalogue, shows
// hvu's progress window and reads a file with the conversion library (whose
// own progress window copy runs beside hvu's).
// Usage: consumer SEQUENCE_FILE
#include "conversion/Seqio.h"
#include "platform/afx.h"
#include "utilities/HVProgressWnd.h"
#include "utilities/HvuInit.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: consumer SEQUENCE_FILE\n");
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
    return n > 0 ? 0 : 1;
}
