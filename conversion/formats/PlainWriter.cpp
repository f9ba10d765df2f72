#include "conversion/formats/PlainWriter.h"

#include <cstring>

namespace
{
constexpr size_t kFlushSize = 1u << 20;
}

int OpenForWriting(HVStdioFile* pFile, const CString& strFileName)
{
    CFileException e;
    if (!pFile->Open(strFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &e))
    {
        e.ReportError();
        return 0;
    }
    return 1;
}

PlainWriter::PlainWriter(HVStdioFile* pFile) : m_pFile(pFile)
{
    m_buffer.reserve(kFlushSize + 4096);
}

// Anything not flushed is dropped: a writer that leaves by an exception must
// not write more after the failure.
PlainWriter::~PlainWriter() = default;

void PlainWriter::Append(const char* lpsz)
{
    m_buffer.append(lpsz);
    FlushIfFull();
}

void PlainWriter::Append(const CString& str)
{
    Append(static_cast<const char*>(str), static_cast<size_t>(str.GetLength()));
}

void PlainWriter::Append(const char* p, size_t n)
{
    m_buffer.append(p, n);
    FlushIfFull();
}

void PlainWriter::AppendLines(const CString& str, int nWidth)
{
    const char* p = str;
    const size_t nLength = static_cast<size_t>(str.GetLength());
    const size_t nStep = static_cast<size_t>(nWidth);
    for (size_t nPos = 0; nPos < nLength; nPos += nStep)
    {
        const size_t n = nLength - nPos < nStep ? nLength - nPos : nStep;
        m_buffer.append(p + nPos, n);
        m_buffer.push_back('\n');
        FlushIfFull();
    }
}

void PlainWriter::Flush()
{
    if (m_buffer.empty())
        return;
    // With its length: a zero byte in a record must not cut the rest.
    m_pFile->WriteText(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void PlainWriter::FlushIfFull()
{
    if (m_buffer.size() >= kFlushSize)
        Flush();
}
