#pragma once
// Shared body of the per-reader fuzz targets: the bytes become a file, the
// reader counts and reads it, and the records read are written back by the
// writer, so that the writer path (export preparation, alignment processing,
// block writers) sees whatever the reader produced.
//  - FuzzPlainReader<T>: written back as FASTA.
//  - FuzzAlignmentReader<T>: written back with the same handler.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "conversion/FormatHandler.h"
#include "conversion/Seqio.h"
#include "conversion/formats/FastaHandler.h"

template <class TReader, class TWriter>
int FuzzReaderAndWriter(const uint8_t* data, size_t size)
{
    char szIn[] = "/tmp/fuzz_reader_in_XXXXXX";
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
    const std::string strOut = std::string(szIn) + ".out";

    CPtrArray arr;
    try
    {
        CSeqio seqio;
        HVStdioFile* pFile = new HVStdioFile(szIn, CFile::modeRead);
        seqio.SelectMode(pFile);
        TReader reader(pFile, szIn);
        reader.GetSeqCount();
        reader.GetSeqArray(&arr);

        TWriter writer(new HVStdioFile, strOut.c_str());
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

template <class THandler>
int FuzzPlainReader(const uint8_t* data, size_t size)
{
    return FuzzReaderAndWriter<THandler, FastaHandler>(data, size);
}

template <class THandler>
int FuzzAlignmentReader(const uint8_t* data, size_t size)
{
    return FuzzReaderAndWriter<THandler, THandler>(data, size);
}
