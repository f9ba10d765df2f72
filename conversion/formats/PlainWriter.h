#pragma once
// PlainWriter: buffered text output for the plain-sequence writers.
//
// Entries are gathered in memory and handed to HVStdioFile::WriteString in
// large pieces (which turns each "\n" into the file's line-end style), so a
// writer's cost is one pass over its text whatever the record count.
#include <string>

#include "conversion/FormatHandler.h"

// Creates the writer's output file with modeCreate | modeWrite | typeBinary;
// on failure shows the file exception's standard message and returns 0.
int OpenForWriting(HVStdioFile* pFile, const CString& strFileName);

class PlainWriter
{
public:
    explicit PlainWriter(HVStdioFile* pFile);
    ~PlainWriter();
    PlainWriter(const PlainWriter&) = delete;
    PlainWriter& operator=(const PlainWriter&) = delete;

    void Append(const char* lpsz);
    void Append(const CString& str);
    void Append(const char* p, size_t n);
    // The text cut into lines of nWidth characters, each followed by "\n".
    void AppendLines(const CString& str, int nWidth);
    // Writes what is gathered so far.
    void Flush();

private:
    void FlushIfFull();

    HVStdioFile* m_pFile;
    std::string m_buffer;
};
