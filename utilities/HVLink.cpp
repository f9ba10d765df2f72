/*
 * Creates desktop shortcuts, as shell-link files or plain folders, and reads back a shortcut's
 * target. CreateShortcut checks the name relative to the desktop folder and makes a relative
 * target absolute from the current folder. DescribeTarget fills the target's attributes, times and
 * size, then BuildShellLink encodes the fields and WriteWhole replaces the file through a
 * temporary file and a rename. GetShortcutTarget reads a whole small file without blocking and
 * parses it with ParseShellLink. Failures come back as HRESULT-style LONG values, mostly through
 * ResultFromErrno.
 */
#include "utilities/HVLink.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "utilities/ShellLinkFile.h"
#include "utilities/UserFolders.h"

namespace
{

// Shortcut files are small; a "shortcut" larger than this is not read.
constexpr off_t kMaxShortcutFile = 16 << 20;

// The ".lnk" test: the lower-cased last part of the name contains ".lnk"
// anywhere. Folders on the way do not count.
bool ContainsLnk(const std::string& s)
{
    // "a.lnk/b" checks only "b" and fails, while "My.LNK.bak" passes.
    const size_t nSep = s.find_last_of("/\\");
    std::string lower = nSep == std::string::npos ? s : s.substr(nSep + 1);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(".lnk") != std::string::npos;
}

// The name relative to the desktop, with '/' between its parts; false when
// it is empty, absolute, names a drive, holds a NUL or climbs with "..".
bool DesktopRelativeName(const std::string& strName, std::string& rRelative)
{
    // Rejected names give E_INVALIDARG in CreateShortcut.
    if (strName.empty() || strName[0] == '/' || strName[0] == '\\' || strName.find('\0') != std::string::npos)
        return false;
    if (strName.size() >= 2 && std::isalpha(static_cast<unsigned char>(strName[0])) && strName[1] == ':')
        return false;
    // "a\\.\\b//c" becomes "a/b/c", and "./" leaves nothing, so it fails.
    rRelative.clear();
    size_t nStart = 0;
    while (nStart <= strName.size())
    {
        size_t nEnd = strName.find_first_of("/\\", nStart);
        if (nEnd == std::string::npos)
            nEnd = strName.size();
        const std::string strPart = strName.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strPart == "..")
            return false;
        if (strPart.empty() || strPart == ".")
            continue;
        if (!rRelative.empty())
            rRelative += '/';
        rRelative += strPart;
    }
    return !rRelative.empty();
}

LONG ResultFromErrno(int nErrno)
{
    switch (nErrno)
    {
    case ENOENT:
    case ENOTDIR:
        // Only these errno values get a specific code; all others become E_FAIL.
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENOSPC:
    case EDQUOT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    default:
        return E_FAIL;
    }
}

uint64_t FileTime(const struct statx_timestamp& t)
{
    // 100-nanosecond units since 1601-01-01; 0 ("not set") before that.
    constexpr int64_t kEpochDifference = 11644473600LL;
    if (t.tv_sec < -kEpochDifference)
        return 0;
    // tv_sec 0 and tv_nsec 150 give 11644473600 × 10^7 + 1 = 116444736000000001.
    return static_cast<uint64_t>(t.tv_sec + kEpochDifference) * 10000000u + t.tv_nsec / 100u;
}

// Attributes, times and size of the target when it exists.
void DescribeTarget(ShellLinkFields& fields)
{
    struct statx st
    {
    };
    // statx follows symbolic links. When it fails, the fields keep their defaults and a link to a
    // missing target is still built.
    if (statx(AT_FDCWD, fields.strTarget.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return;
    fields.nAttributes = S_ISDIR(st.stx_mode) ? SHELLLINK_FILE_ATTRIBUTE_DIRECTORY : SHELLLINK_FILE_ATTRIBUTE_NORMAL;
    // The creation time is filled in only when the file system reports a non-zero birth time.
    if ((st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0))
        fields.nCreationTime = FileTime(st.stx_btime);
    fields.nAccessTime = FileTime(st.stx_atime);
    fields.nWriteTime = FileTime(st.stx_mtime);
    fields.nFileSize = S_ISREG(st.stx_mode) ? st.stx_size : 0;
}

// Writes the bytes to a new file beside strPath and renames it into place.
LONG WriteWhole(const std::string& strPath, const std::string& strBytes)
{
    // A path without '/' gives npos, and npos + 1 wraps to 0, so the folder is empty and the base
    // is the whole path.
    const size_t nSlash = strPath.rfind('/');
    const std::string strFolder = strPath.substr(0, nSlash + 1);
    const std::string strBase = strPath.substr(nSlash + 1);
    std::random_device rd;
    std::string strTemp;
    int fd = -1;
    for (int nTry = 0; nTry < 100 && fd < 0; ++nTry)
    {
        char szSuffix[16];
        std::snprintf(szSuffix, sizeof szSuffix, "%08x", static_cast<unsigned>(rd()));
        // The hidden temporary name sits in the target's folder, so the rename stays on one file
        // system. O_EXCL never reuses an existing file, and only EEXIST leads to another of the
        // 100 tries.
        strTemp = strFolder + "." + strBase + "." + szSuffix + ".tmp";
        fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return ResultFromErrno(errno);
    }
    if (fd < 0)
        return E_FAIL;

    int nError = 0;
    size_t nDone = 0;
    while (nDone < strBytes.size() && nError == 0)
    {
        const ssize_t n = write(fd, strBytes.data() + nDone, strBytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is treated as a full disk.
        if (n <= 0)
            nError = n < 0 ? errno : ENOSPC;
        else
            nDone += static_cast<size_t>(n);
    }
    // fsync before rename means the renamed file already holds its bytes; on any error the
    // temporary file is removed.
    if (nError == 0 && fsync(fd) != 0)
        nError = errno;
    if (close(fd) != 0 && nError == 0)
        nError = errno;
    if (nError == 0 && rename(strTemp.c_str(), strPath.c_str()) != 0)
        nError = errno;
    if (nError != 0)
    {
        unlink(strTemp.c_str());
        return ResultFromErrno(nError);
    }
    return S_OK;
}

// Opening never waits (a pipe named like a shortcut is refused, not read).
bool ReadWhole(const std::string& strPath, std::vector<uint8_t>& rBytes)
{
    // O_NONBLOCK keeps a FIFO from blocking the open, and fstat then refuses anything that is not
    // a regular file of at most 16 MiB.
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool bOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxShortcutFile;
    if (bOk)
    {
        rBytes.resize(static_cast<size_t>(st.st_size));
        size_t nDone = 0;
        while (nDone < rBytes.size())
        {
            const ssize_t n = read(fd, rBytes.data() + nDone, rBytes.size() - nDone);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            nDone += static_cast<size_t>(n);
        }
        rBytes.resize(nDone); // a file that shrank meanwhile is read as it now is
    }
    close(fd);
    return bOk;
}

} // namespace

HVLink::~HVLink() = default;

LONG HVLink::CreateShortcut(CString strTarget, CString strArguments, CString strName, bool bFolder)
{
    std::string strRelative;
    if (!DesktopRelativeName(strName.str(), strRelative))
        return E_INVALIDARG;
    std::string strDesktop;
    // The failure code differs by mode: -1 for a folder, path not found for a shortcut.
    if (!GetUserDirectory(UserEnvironment::FromProcess(), "DESKTOP", strDesktop))
        return bFolder ? -1 : HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    std::string strPath = strDesktop + "/" + strRelative;

    if (bFolder)
        return mkdir(strPath.c_str(), 0777) == 0 ? 0 : -1;

    ShellLinkFields fields;
    fields.strTarget = strTarget.str();
    fields.strArguments = strArguments.str();
    if (fields.strTarget.empty())
        return E_INVALIDARG;
    if (fields.strTarget[0] != '/')
    {
        std::vector<char> cwd(4096);
        // The buffer doubles from 4096 bytes while getcwd reports ERANGE.
        while (!getcwd(cwd.data(), cwd.size()))
        {
            if (errno != ERANGE)
                return E_FAIL;
            cwd.resize(cwd.size() * 2);
        }
        std::string strCwd(cwd.data());
        if (strCwd.empty() || strCwd.back() != '/')
            strCwd += '/';
        fields.strTarget = strCwd + fields.strTarget;
    }
    DescribeTarget(fields);
    std::string strBytes;
    if (!BuildShellLink(fields, strBytes))
        return E_INVALIDARG;

    // "Docs/My App" becomes "<desktop>/Docs/My App.lnk", while "x.lnk" is kept as it is.
    if (!ContainsLnk(strRelative))
        strPath += ".lnk";
    return WriteWhole(strPath, strBytes);
}

CString HVLink::GetShortcutTarget(CString strFile)
{
    std::string strPath = strFile.str();
    if (strPath.find('\0') != std::string::npos)
        return CString();
    if (!ContainsLnk(strPath))
        strPath += ".lnk";
    std::vector<uint8_t> bytes;
    ShellLinkTarget target;
    if (!ReadWhole(strPath, bytes) || !ParseShellLink(bytes.data(), bytes.size(), target))
        return CString();
    // The network path is preferred over the local one.
    const std::string& strTargetPath = target.strNetworkPath.empty() ? target.strLocalPath : target.strNetworkPath;
    if (strTargetPath.empty())
        return CString();
    // A space is always inserted, so empty arguments give "/usr/bin/x " with a trailing space.
    return CString(strTargetPath + " " + target.strArguments);
}
