// Reads every line of a file through HVStdioFile, as the readers do, and
// prints the line count and the time taken (seconds, wall clock).
//
//   bench_lines FILE
#include <chrono>
#include <cstdio>

#include "conversion/HVStdioFile.h"
#include "conversion/Seqio.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: bench_lines FILE\n");
        return 2;
    }
    try
    {
        const auto start = std::chrono::steady_clock::now();
        HVStdioFile file(argv[1], CFile::modeRead);
        CSeqio seqio;
        seqio.SelectMode(&file);
        file.SeekToBegin();
        CString strLine;
        unsigned long long nLines = 0;
        unsigned long long nChars = 0;
        while (file.ReadString(strLine))
        {
            nLines++;
            nChars += static_cast<unsigned long long>(strLine.GetLength());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("lines=%llu chars=%llu style=%d seconds=%.3f\n", nLines, nChars, file.m_nLineEnd, seconds);
    }
    catch (CException&)
    {
        std::fprintf(stderr, "bench_lines: cannot read %s\n", argv[1]);
        return 1;
    }
    return 0;
}
