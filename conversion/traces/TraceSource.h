#pragma once
// Bounded random access to the bytes of a chromatogram file.
//
// The trace readers never trust a count or offset from the file: every read
// goes through ReadAt, which copies only what lies inside the file and says
// how much that was, so a reader can clamp its allocations to Length() first
// and notice short data afterwards. The file-backed source reads raw bytes,
// untranslated, whatever line ends recognition believed it saw; the memory
// source serves tests and fuzzing.
#include <cstddef>
#include <cstdint>

#include "platform/String.h"

class CFile;

class TraceSource
{
public:
    virtual ~TraceSource() = default;
    virtual uint64_t Length() = 0;
    // Copies up to nCount bytes starting at nOffset into pDest and returns how
    // many were copied: fewer near the end of the data, 0 past it.
    virtual size_t ReadAt(uint64_t nOffset, void* pDest, size_t nCount) = 0;

    // Bytes of the file from nOffset to its end (0 when nOffset lies beyond).
    uint64_t Available(uint64_t nOffset)
    {
        const uint64_t nLength = Length();
        return nOffset < nLength ? nLength - nOffset : 0;
    }
};

class MemoryTraceSource : public TraceSource
{
public:
    MemoryTraceSource(const void* pData, size_t nSize) : m_pData(static_cast<const uint8_t*>(pData)), m_nSize(nSize) {}
    uint64_t Length() override { return m_nSize; }
    size_t ReadAt(uint64_t nOffset, void* pDest, size_t nCount) override;

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

// Reads through an open CFile, untranslated: the file is switched out of text
// mode for the source's lifetime (a binary trace can hold a CR LF pair by
// chance, which would make recognition pick text mode). Errors of the file
// class (CFileException) pass to the caller unchanged.
class FileTraceSource : public TraceSource
{
public:
    explicit FileTraceSource(CFile* pFile);
    ~FileTraceSource() override;
    FileTraceSource(const FileTraceSource&) = delete;
    FileTraceSource& operator=(const FileTraceSource&) = delete;
    uint64_t Length() override { return m_nLength; }
    size_t ReadAt(uint64_t nOffset, void* pDest, size_t nCount) override;

private:
    CFile* m_pFile;
    uint64_t m_nLength;
    int m_bWasText;
};

// A trace-derived record's sequence from the base calls: an unknown call
// stored as '-' (io_lib and other tools write N that way) becomes 'N', so
// that the sequence keeps one letter per call, lines up with the trace and
// counts as ambiguous when trimmed. The trace data keep the calls as stored.
void CallsAsSequence(CString& strCalls);

// Big-endian helpers shared by the readers.
inline uint32_t TraceBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline uint16_t TraceBE16(const uint8_t* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}
