#pragma once
// Shared body of the plain-format fuzz targets: the bytes become a file, the
// given handler reads it, and every record read is written back as FASTA so
// that the writer path sees whatever the reader produced.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"
#include "conversion/formats/FastaHandler.h"

template <class THandler>
int FuzzPlainReader(const uint8_t* data, size_t size)
{
    char szIn[] = "/tmp/fuzz_plain_in_XXXXXX";
    const int fd = mkstemp(szIn);
    if (fd < 0)
        return 0;
    size_t nDone = 0;
    while (nDone < size)
    {
        const ssize_t n = write(fd, data + nDone, size - nDone);
        if (n <= 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    close(fd);
    const std::string strOut = std::string(szIn) + ".fa";

    CPtrArray arr;
    try
    {
        CSeqio seqio;
        HVStdioFile* pFile = new HVStdioFile(szIn, CFile::modeRead);
        seqio.SelectMode(pFile);
        THandler reader(pFile, szIn);
        reader.GetSeqCount();
        reader.GetSeqArray(&arr);

        FastaHandler writer(new HVStdioFile, strOut.c_str());
        writer.PutSeqArray(&arr);
    }
    catch (CException&)
    {
    }
    for (int i = 0; i < arr.GetSize(); ++i)
        delete static_cast<CSequence*>(arr[i]);
    std::remove(strOut.c_str());
    std::remove(szIn);
    return 0;
}
