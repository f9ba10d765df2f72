#pragma once
// CFile and CStdioFile over the C library's streams.
//
// - Open flags have the framework's values; the share flags are accepted and
//   ignored. Files are never inherited by child processes.
// - Opening a folder fails with accessDenied.
// - Both classes read through a large stream buffer, so small reads are cheap.
// - Text mode (typeText, or SetTextMode(TRUE)) reads each carriage return +
//   line feed pair as one line feed; a lone carriage return is kept. Writing
//   in text mode translates nothing (line feeds stay line feeds on this
//   system). Binary mode (the default) reads the bytes as they are.
// - Read errors, write errors (short writes included) and failed closes raise
//   CFileException with the errno value and the file name.
// - Paths may use '/' or '\\' between folders; GetFileName and GetFileTitle
//   split at either.
#include <cstdio>
#include <string>

#include "platform/Exceptions.h"
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Time.h"
#include "platform/Types.h"

struct PLATFORM_API CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    CString m_szFullName;
};

class PLATFORM_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    static constexpr int hFileNull = -1;

    CFile();
    // Opens at once; raises CFileException when the file cannot be opened.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file if open; errors are ignored here (call Close to see them).
    virtual ~CFile();

    // Returns FALSE on failure and fills *pError when given; never throws.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();
    virtual void Flush();

    // Returns the count read, 0 at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;

    // The name as given to Open or SetFilePath.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }
    // The last path component ("dir/x.fas" -> "x.fas").
    virtual CString GetFileName() const;
    // The last path component without its extension ("dir/x.fas" -> "x").
    virtual CString GetFileTitle() const;

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    // Text translation of reads (see above); CStdioFile and its subclasses
    // switch it while the file is open.
    void SetTextMode(BOOL bText) { m_bTextMode = bText; }
    BOOL IsTextMode() const { return m_bTextMode; }
    BOOL IsOpen() const { return m_pStream != nullptr; }

    // The open stream, null when closed; m_hFile is its descriptor.
    FILE* m_pStream = nullptr;
    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowErrno(int nErrno, int nCause = -1) const;
    void CheckOpen() const;
    // Reads with text translation when enabled; the shared hot path.
    size_t ReadTranslated(char* p, size_t n);

    CString m_strFileName;
    BOOL m_bTextMode = FALSE;
    UINT m_nOpenFlags = 0;

private:
    // The stream's buffer (the C library sizes a buffer it allocates itself
    // by the file system's block, far too small); freed after the stream is
    // closed.
    char* m_pStreamBuf = nullptr;
    // fcloses fp, then frees the buffer; false (and *pErrno) when fclose fails.
    bool ReleaseStream(FILE* fp, int* pErrno);
};

class PLATFORM_API CStdioFile : public CFile {
public:
    CStdioFile();
    // Opens at once; raises CFileException when the file cannot be opened.
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text as it is (no terminator, no translation).
    virtual void WriteString(LPCTSTR lpsz);
    // Like fgets: at most nMax - 1 bytes up to and including the next line
    // feed, NUL-terminated; returns lpsz, or null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // One line without its line feed; FALSE only at the end of the file with
    // nothing read. Bytes are kept as they are, NUL bytes included.
    virtual BOOL ReadString(CString& rString);

    // Appends the bytes up to and including the next cDelim (or to the end of
    // the file) to rBuf; returns the count appended, 0 at the end of the
    // file. The building block of line readers: one pass over the stream
    // buffer, no per-byte calls.
    size_t ReadUntil(std::string& rBuf, int cDelim);
};
