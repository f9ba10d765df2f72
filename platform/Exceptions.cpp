/*
 * Fills in the messages and throw helpers of the exception classes. GetErrorText has the virtual
 * GetErrorMessage fill a large buffer, and ReportError shows that text in a message box. When the
 * text is empty, ReportError shows string resource nMessageID instead, or else a fixed text.
 * CFileException builds its message from a template chosen by cause, with %1 replaced by the file
 * name. Its static helpers map errno values to causes before throwing.
 */
#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/MessageBox.h"


namespace {

// Copies at most nMaxError - 1 bytes and a NUL. For example, "Out of memory." (14 bytes) with
// nMaxError 5 gives "Out " and TRUE. A null or zero-size buffer returns FALSE, which callers read
// as having no message.
BOOL CopyMessage(const CString& strMessage, LPTSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0)
        return FALSE;
    size_t n = std::min(static_cast<size_t>(strMessage.GetLength()), static_cast<size_t>(nMaxError - 1));
    std::memcpy(lpszError, strMessage.GetString(), n);
    lpszError[n] = '\0';
    return TRUE;
}

// genericException has no case of its own, so it and any cause not listed get the default "unknown
// error" text.
LPCTSTR FileMessage(int nCause)
{
    switch (nCause) {
    case CFileException::none: return "No error occurred.";
    case CFileException::fileNotFound: return "%1 was not found.";
    case CFileException::badPath: return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to %1 was denied.";
    case CFileException::invalidFile: return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir: return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return "%1 could not be created because the directory is full.";
    case CFileException::badSeek: return "Seek failed on %1";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return "Disk full while accessing %1.";
    case CFileException::endOfFile: return "An attempt was made to access %1 past its end.";
    default: return "An unknown error occurred while accessing %1.";
    }
}

}  // namespace

CException::~CException() = default;
CUserException::~CUserException() = default;
CMemoryException::~CMemoryException() = default;
CFileException::~CFileException() = default;

// The base class has no message. It clears whichever outputs it was given and returns FALSE, so
// GetErrorText comes out empty.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = '\0';
    return FALSE;
}

CString CException::GetErrorText() const
{
    // Messages are short; a file name is at most a few thousand bytes.
    std::string buf(8192, '\0');
    // If an override returns FALSE, the result is an empty string, and ReportError then treats the
    // exception as having none. Longer messages are cut to 8191 bytes.
    if (!GetErrorMessage(buf.data(), static_cast<UINT>(buf.size())))
        return CString();
    return CString(buf.c_str());
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    CString strMessage = GetErrorText();
    // An empty text means there is no message. The string resource is used when nMessageID is
    // nonzero; otherwise the fixed text below is used.
    if (strMessage.IsEmpty()) {
        if (nMessageID != 0)
            return AfxMessageBox(nMessageID, nType);
        strMessage = "No error message is available.";
    }
    return AfxMessageBox(strMessage.GetString(), nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("Out of memory.", lpszError, nMaxError);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CString strMessage = FileMessage(m_cause);
    // With no file name, the message reads as, for example, "an unnamed file was not found."
    strMessage.Replace("%1", m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
    return CopyMessage(strMessage, lpszError, nMaxError);
}

int CFileException::ErrnoToException(int nErrno)
{
    // Several errno values share one cause, such as EEXIST and EISDIR with accessDenied. Zero maps
    // to none, and any value not listed maps to genericException.
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    case ETXTBSY: return sharingViolation;
    case ENOLCK:
    case EDEADLK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    // m_lOsError keeps the raw errno, so the exact reason survives even where several values map
    // to one cause.
    throw CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // OS errors are errno values here, so they go through the same mapping and throw.
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

void AfxThrowUserException()
{
    throw CUserException();
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName);
}
