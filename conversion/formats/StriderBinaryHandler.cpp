/*
 * Reads one nucleotide record from a binary file with a 112-byte header. ReadLength takes the
 * big-endian length L at offset 30. GetSeqCount accepts the file only when it holds the header
 * plus L bytes, and GetSeqArray reads the sequence and any trailing comment through a
 * FileTraceSource, naming the record after the file's title.
 */
#include "conversion/formats/StriderBinaryHandler.h"

#include <cstring>
#include <string>

#include "conversion/traces/TraceSource.h"

namespace
{
const uint64_t HEADER_SIZE = 112;
const uint64_t LENGTH_OFFSET = 30;

// L from the header, or -1 when the file is too short to hold it.
long ReadLength(TraceSource& src)
{
    unsigned char b[2];
    if (src.ReadAt(LENGTH_OFFSET, b, 2) != 2)
        return -1;
    // Big-endian: bytes 0x01 0x2C give 1 * 256 + 44 = 300.
    return static_cast<long>(b[0]) * 256 + b[1];
}

// Bytes [nOffset, nOffset + nCount) as text ending at the first zero byte.
CString ReadText(TraceSource& src, uint64_t nOffset, size_t nCount)
{
    std::string bytes(nCount, '\0');
    // Shrunk to the bytes actually read, so a short read gives shorter text rather than trailing
    // zeros.
    bytes.resize(src.ReadAt(nOffset, bytes.data(), nCount));
    const size_t nZero = bytes.find('\0');
    if (nZero != std::string::npos)
        bytes.resize(nZero);
    return CString(bytes.data(), static_cast<int>(bytes.size()));
}
} // namespace

StriderBinaryHandler::StriderBinaryHandler(HVStdioFile* pFile, const char* lpszFileName)
    : FormatHandler(pFile, lpszFileName)
{
}

StriderBinaryHandler::~StriderBinaryHandler() = default;

int StriderBinaryHandler::GetSeqCount()
{
    FileTraceSource src(m_pFile);
    const long nL = ReadLength(src);
    // E.g. L = 300 needs at least 412 bytes; a shorter file counts 0 records.
    return nL >= 0 && src.Length() >= HEADER_SIZE + static_cast<uint64_t>(nL) ? 1 : 0;
}

int StriderBinaryHandler::GetSeqArray(CPtrArray* pArray)
{
    // The count check rereads the header, so nL below is known to be non-negative and to fit in
    // the file.
    if (GetSeqCount() != 1)
        return 0;

    FileTraceSource src(m_pFile);
    const long nL = ReadLength(src);
    const uint64_t nEnd = HEADER_SIZE + static_cast<uint64_t>(nL);

    CSequence* pSeq = new CSequence;
    pSeq->m_strSequence = ReadText(src, HEADER_SIZE, static_cast<size_t>(nL));
    if (src.Length() > nEnd)
        pSeq->m_strDescription = ReadText(src, nEnd, static_cast<size_t>(src.Length() - nEnd));
    pSeq->m_strName = GetFileTitleFromPath(m_pFile->GetFilePath());
    // The length stays L even when a zero byte ended the text early.
    pSeq->m_nLength = static_cast<int>(nL);
    pSeq->m_nType = SEQTYPE_NUCLEOTIDE;
    pArray->Add(pSeq);
    return 1;
}
