#pragma once
// The framework's exception classes. They are thrown by value and caught by
// reference:  try { ... } catch (CFileException& e) { e.ReportError(); }
// Delete() exists so that code written for heap-allocated exceptions reads
// the same; it does nothing.
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

class PLATFORM_API CException {
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException();

    // Copies the message (at most nMaxError - 1 characters and a NUL) and
    // returns TRUE, or returns FALSE when the exception has no message.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // The message as a string; empty when there is none.
    CString GetErrorText() const;
    // Shows the message in a message box (nType: MB_* flags), or the text of
    // string resource nMessageID, or "No error message is available.".
    // Returns the message box's answer.
    virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0) const;
    void Delete() {}
};

// Raised after the user has already been told (or has cancelled): callers
// unwind quietly.
class PLATFORM_API CUserException : public CException {
public:
    ~CUserException() override;
};

class PLATFORM_API CMemoryException : public CException {
public:
    ~CMemoryException() override;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class PLATFORM_API CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
    ~CFileException() override;

    // Message texts: "%1 was not found.", "Access to %1 was denied.", ...
    // with %1 the file name, or "an unnamed file".
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // Maps an errno value to a cause.
    static int ErrnoToException(int nErrno);
    static int OsErrorToException(LONG lOsError) { return ErrnoToException(static_cast<int>(lOsError)); }
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_API void AfxThrowUserException();
[[noreturn]] PLATFORM_API void AfxThrowMemoryException();
[[noreturn]] PLATFORM_API void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
