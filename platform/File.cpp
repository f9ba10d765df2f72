#include "platform/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a reader's small reads almost never reach the kernel.
constexpr size_t kStreamBuffer = 256 * 1024;

size_t LastSeparator(const CString& strPath)
{
    const std::string& s = strPath.str();
    size_t pos = s.find_last_of("/\\");
    return pos == std::string::npos ? 0 : pos + 1;
}

// Removes the carriage return of each CR LF pair in p[0, n); returns the new
// length. A carriage return at the very end is left for the caller.
size_t CompactCrLf(char* p, size_t n)
{
    char* cr = static_cast<char*>(std::memchr(p, '\r', n));
    if (!cr)
        return n;
    size_t out = static_cast<size_t>(cr - p);
    for (size_t i = out; i < n; ++i) {
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            continue;
        p[out++] = p[i];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- CFile

CFile::CFile() = default;

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!CFile::Open(lpszFileName, nOpenFlags, &e))
        throw e;
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_pStream)
        Abort();
    m_strFileName = lpszFileName;
    m_nOpenFlags = nOpenFlags;
    m_bTextMode = (nOpenFlags & typeText) != 0;

    auto fail = [&](int nErrno) {
        if (pError) {
            pError->m_cause = CFileException::ErrnoToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName)
        return fail(ENOENT);

    int oflags = O_CLOEXEC;
    const char* mode;
    switch (nOpenFlags & 3) {
    case modeRead:
        oflags |= O_RDONLY;
        mode = "rb";
        break;
    case modeWrite:
        oflags |= O_WRONLY;
        mode = "wb";
        break;
    default:
        oflags |= O_RDWR;
        mode = "r+b";
        break;
    }
    if (nOpenFlags & modeCreate) {
        oflags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            oflags |= O_TRUNC;
    }

    int fd = ::open(lpszFileName, oflags, 0666);
    if (fd < 0)
        return fail(errno);
    struct stat st;
    int statErr = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (statErr) {
        ::close(fd);
        return fail(statErr);
    }
    FILE* fp = ::fdopen(fd, mode);
    if (!fp) {
        int e = errno;
        ::close(fd);
        return fail(e);
    }
    // A buffer of our own: given a null buffer, setvbuf keeps the C
    // library's block-sized one and ignores the size.
    m_pStreamBuf = static_cast<char*>(std::malloc(kStreamBuffer));
    if (m_pStreamBuf)
        std::setvbuf(fp, m_pStreamBuf, _IOFBF, kStreamBuffer);
    m_pStream = fp;
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    if (!m_pStream)
        return;
    FILE* fp = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    int e = 0;
    if (!ReleaseStream(fp, &e))
        ThrowErrno(e);
}

void CFile::Abort()
{
    if (!m_pStream)
        return;
    FILE* fp = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    ReleaseStream(fp, nullptr);
}

bool CFile::ReleaseStream(FILE* fp, int* pErrno)
{
    // The buffer stays in use until fclose has flushed it.
    const bool bClosed = std::fclose(fp) == 0;
    if (!bClosed && pErrno)
        *pErrno = errno;
    std::free(m_pStreamBuf);
    m_pStreamBuf = nullptr;
    return bClosed;
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
}

void CFile::ThrowErrno(int nErrno, int nCause) const
{
    throw CFileException(nCause >= 0 ? nCause : CFileException::ErrnoToException(nErrno), nErrno, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (!m_pStream)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

size_t CFile::ReadTranslated(char* p, size_t n)
{
    CheckOpen();
    size_t total = 0;
    while (total < n) {
        size_t got = std::fread(p + total, 1, n - total, m_pStream);
        if (got == 0)
            break;
        if (!m_bTextMode) {
            total += got;
            continue;
        }
        char* seg = p + total;
        size_t len = CompactCrLf(seg, got);
        if (len > 0 && seg[len - 1] == '\r') {
            // The pair may straddle two reads: look at the next byte.
            int c = std::getc(m_pStream);
            if (c == '\n')
                seg[len - 1] = '\n';
            else if (c != EOF)
                std::ungetc(c, m_pStream);
        }
        total += len;
    }
    if (std::ferror(m_pStream)) {
        int e = errno;
        std::clearerr(m_pStream);
        ThrowErrno(e, CFileException::genericException);
    }
    return total;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    return static_cast<UINT>(ReadTranslated(static_cast<char*>(lpBuf), nCount));
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    if (nCount == 0)
        return;
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount) {
        int e = errno;
        std::clearerr(m_pStream);
        ThrowErrno(e);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (::fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
        ThrowErrno(errno, CFileException::badSeek);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
#ifdef __GLIBC__
    // What ftello works out, without its lock and calls (readers ask once
    // per line): the descriptor's offset, once the stream knows it, less the
    // bytes still waiting in the buffer. Only while the stream reads from its
    // main buffer; with output pending or pushed-back bytes held aside
    // (glibc's _IO_CURRENTLY_PUTTING and _IO_IN_BACKUP flags) ftello answers.
    constexpr int kPuttingOrInBackup = 0x800 | 0x100;
    const FILE* fp = m_pStream;
    if (fp->_offset >= 0 && (fp->_flags & kPuttingOrInBackup) == 0 && fp->_IO_write_ptr == fp->_IO_write_base &&
        fp->_IO_read_ptr <= fp->_IO_read_end)
        return static_cast<ULONGLONG>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_ptr));
#endif
    off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        ThrowErrno(errno, CFileException::badSeek);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    // Pending output counts as part of the file.
    if ((m_nOpenFlags & 3) != modeRead && std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    if (std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
    if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX) || ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno ? errno : EFBIG);
}

CString CFile::GetFileName() const
{
    return m_strFileName.Mid(static_cast<int>(LastSeparator(m_strFileName)));
}

CString CFile::GetFileTitle() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    if (nDot > 0)
        strName = strName.Left(nDot);
    return strName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    return GetStatus(m_strFileName, rStatus);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    struct stat st;
    if (!lpszFileName || !*lpszFileName || ::stat(lpszFileName, &st) != 0)
        return FALSE;
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    BYTE attr = normal;
    if (S_ISDIR(st.st_mode))
        attr |= directory;
    if (!(st.st_mode & S_IWUSR))
        attr |= readOnly;
    rStatus.m_attribute = attr;
    if (char* full = ::realpath(lpszFileName, nullptr)) {
        rStatus.m_szFullName = full;
        std::free(full);
    } else {
        rStatus.m_szFullName = lpszFileName;
    }
    return TRUE;
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (std::rename(lpszOldName, lpszNewName) != 0)
        CFileException::ThrowErrno(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (::unlink(lpszFileName) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}

// ---------------------------------------------------------------- CStdioFile

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!CStdioFile::Open(lpszFileName, nOpenFlags, &e))
        throw e;
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    // Streams are text unless typeBinary is asked for.
    m_bTextMode = (nOpenFlags & typeBinary) == 0;
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

namespace {

// Appends the bytes of fp up to and including the next cDelim (or to the end
// of the file) to rBuf; false when nothing was left to read. With the GNU C
// library the bytes are taken straight from the stream's buffer, as its
// getc macro does, one memchr and one copy per buffer run. No stream lock:
// a CStdioFile is used by one thread at a time.
bool AppendPiece(FILE* fp, std::string& rBuf, int cDelim)
{
    bool bAny = false;
    for (;;) {
#ifdef __GLIBC__
        char* pRead = fp->_IO_read_ptr;
        char* pEnd = fp->_IO_read_end;
        if (pRead < pEnd) {
            void* pHit = std::memchr(pRead, cDelim, static_cast<size_t>(pEnd - pRead));
            char* pStop = pHit ? static_cast<char*>(pHit) + 1 : pEnd;
            rBuf.append(pRead, static_cast<size_t>(pStop - pRead));
            fp->_IO_read_ptr = pStop;
            bAny = true;
            if (pHit)
                break;
            continue;
        }
#endif
        // Refills the buffer (or reads the byte) through the C library.
        int c = getc_unlocked(fp);
        if (c == EOF)
            break;
        rBuf.push_back(static_cast<char>(c));
        bAny = true;
        if (c == cDelim)
            break;
    }
    return bAny;
}

}  // namespace

size_t CStdioFile::ReadUntil(std::string& rBuf, int cDelim)
{
    CheckOpen();
    size_t nStart = rBuf.size();
    for (;;) {
        const size_t nPiece = rBuf.size();
        if (!AppendPiece(m_pStream, rBuf, cDelim)) {
            if (std::ferror(m_pStream)) {
                int e = errno;
                std::clearerr(m_pStream);
                ThrowErrno(e, CFileException::genericException);
            }
            break;
        }
        if (m_bTextMode) {
            size_t len = CompactCrLf(rBuf.data() + nPiece, rBuf.size() - nPiece);
            rBuf.resize(nPiece + len);
            if (len > 0 && rBuf.back() == '\r') {
                int c = std::getc(m_pStream);
                if (c == '\n') {
                    // A CR LF pair reads as one line feed; it ends the piece
                    // only when line feeds are the delimiter.
                    rBuf.back() = '\n';
                    if (cDelim == '\n')
                        break;
                    continue;
                }
                if (c != EOF)
                    std::ungetc(c, m_pStream);
            }
        }
        break;
    }
    return rBuf.size() - nStart;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    std::string& s = rString.str();
    if (ReadUntil(s, '\n') == 0)
        return FALSE;
    if (s.back() == '\n')
        s.pop_back();
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckOpen();
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT i = 0;
    bool bEof = false;
    while (i + 1 < nMax) {
        int c = getc_unlocked(m_pStream);
        if (c == EOF) {
            bEof = true;
            break;
        }
        if (c == '\r' && m_bTextMode) {
            int d = getc_unlocked(m_pStream);
            if (d == '\n')
                c = '\n';
            else if (d != EOF)
                std::ungetc(d, m_pStream);
        }
        lpsz[i++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (bEof && std::ferror(m_pStream)) {
        int e = errno;
        std::clearerr(m_pStream);
        ThrowErrno(e, CFileException::genericException);
    }
    lpsz[i] = '\0';
    if (i == 0 && bEof)
        return nullptr;
    return lpsz;
}
