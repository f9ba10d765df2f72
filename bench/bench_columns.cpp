// Gap-column removal of the alignment processing: times ProcessAlignment on
// an alignment of 500 rows with C columns and with 2C columns (C = 20,000 by
// default, or the first argument) and prints both times and their ratio.
// About one column in eight holds a gap in some row and is removed. The
// "Alignment processing" dialog is switched off through the profile. Each
// size is timed five times and the fastest run counts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"
#include "platform/afx.h"

namespace
{
double TimeGapRemoval(int nRows, int nColumns, int& nKept)
{
    std::mt19937 rng(static_cast<unsigned>(nColumns));
    CPtrArray records;
    std::string row(static_cast<size_t>(nColumns), 'A');
    for (int r = 0; r < nRows; ++r)
    {
        for (int c = 0; c < nColumns; ++c)
            row[static_cast<size_t>(c)] = (rng() % 4000 == 0) ? '-' : "ACGT"[rng() % 4];
        auto* pSeq = new CSequence;
        pSeq->m_strSequence = CString(row);
        records.Add(pSeq);
    }

    double best = 0;
    for (int run = 0; run < 5; ++run)
    {
        FormatHandler handler(nullptr, "bench.aln");
        CStringArray texts;
        const auto t0 = std::chrono::steady_clock::now();
        nKept = handler.ProcessAlignment(texts, &records);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        if (run == 0 || seconds < best)
            best = seconds;
    }

    for (int i = 0; i < records.GetSize(); ++i)
        delete static_cast<CSequence*>(records[i]);
    return best;
}
}  // namespace

int main(int argc, char** argv)
{
    const int nColumns = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int nRows = 500;
    CWinApp app("Tesselon");
    HeadlessBackend ui;
    ScopedBackend use(ui);
    InitTesselonDll();
    app.WriteProfileInt("Alignments", "SizeOpt", 1);
    app.WriteProfileInt("Alignments", "RemEmpty", 0);
    app.WriteProfileInt("Alignments", "RemGaps", 1);
    app.WriteProfileInt("Alignments", "RemOthers", 0);
    app.WriteProfileInt("Alignments", "ShowAlignDlg", 0);

    int nKept1 = 0, nKept2 = 0;
    const double t1 = TimeGapRemoval(nRows, nColumns, nKept1);
    const double t2 = TimeGapRemoval(nRows, 2 * nColumns, nKept2);
    std::printf("gap-column removal, %d rows\n", nRows);
    std::printf("%6d columns: %8.3f s (%d kept)\n", nColumns, t1, nKept1);
    std::printf("%6d columns: %8.3f s (%d kept)\n", 2 * nColumns, t2, nKept2);
    std::printf("ratio: %.2f\n", t1 > 0 ? t2 / t1 : 0.0);
    return 0;
}
