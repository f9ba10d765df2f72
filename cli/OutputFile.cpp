/*
 * Writes an output through a temporary file, so the target changes only once the output is
 * complete. Prepare follows symbolic links and sorts the argument into one of three kinds: Replace
 * for a regular or new file, whose temporary sits beside the target; Stream for a FIFO or
 * character device; Stdout for "-" or a path naming an open descriptor. Stream and Stdout
 * temporaries go under the private temp root. Prepare must run before Commit, which renames the
 * temporary over the target or copies it into the descriptor, then removes the private folder.
 */
#include "cli/OutputFile.h"

#include "cli/Commands.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the current folder.
std::string FolderOf(const std::string& path)
{
    const std::string::size_type nSlash = path.find_last_of('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? std::string("/") : path.substr(0, nSlash);
}

std::string BaseOf(const std::string& path)
{
    const std::string::size_type nSlash = path.find_last_of('/');
    return nSlash == std::string::npos ? path : path.substr(nSlash + 1);
}

// The open descriptor a path names (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N), or -1. Such a path must be written through the
// descriptor: opening it anew would truncate a file opened for appending,
// and its link in /proc may name a pipe or the file itself.
int DescriptorOf(const std::string& path)
{
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    // Only an all-digit suffix of one to five digits counts: "/dev/fd/3" gives 3, while
    // "/dev/fd/3x" and "/dev/fd/" give -1; the length cap keeps stoi within range.
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"})
    {
        const std::string p = prefix;
        if (path.size() > p.size() && path.compare(0, p.size(), p) == 0 &&
            path.find_first_not_of("0123456789", p.size()) == std::string::npos && path.size() - p.size() < 6)
            return std::stoi(path.substr(p.size()));
    }
    return -1;
}

const char* KindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

// Why a private folder cannot be made in `folder`, in the user's words.
std::string FolderProblem(const std::string& folder, int err)
{
    switch (err)
    {
    case ENOENT:
        return "folder " + folder + " does not exist";
    case ENOTDIR:
        return folder + " is not a folder";
    case EACCES:
    case EPERM:
        return "no permission to write in folder " + folder;
    case EROFS:
        return "folder " + folder + " is on a read-only file system";
    default:
        return "cannot write in folder " + folder + ": " + std::strerror(err);
    }
}

// write may accept fewer bytes than asked, so the loop resumes at the rest; EINTR retries, and a
// return of 0 counts as failure so the loop cannot spin.
bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0)
    {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the file at `from` into `fd`. Returns 0 or the errno.
int CopyInto(const std::string& from, int fd)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    std::string buffer(1 << 17, '\0');
    int err = 0;
    for (;;)
    {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            err = errno;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n)))
        {
            // A failing write that returned 0 sets no errno, so EIO is reported in that case.
            err = errno != 0 ? errno : EIO;
            break;
        }
    }
    ::close(in);
    return err;
}

}  // namespace

int OutputFile::Prepare(const std::string& arg)
{
    m_arg = arg;
    m_target.clear();
    m_bExisted = false;
    std::string path = arg;
    std::string fileName = BaseOf(arg);
    if (arg == "-")
    {
        m_kind = Kind::Stdout;
        m_fd = STDOUT_FILENO;
        fileName = "stdout";
    }
    else
    {
        int nHops = 0;
        for (;;)
        {
            // Tested on every hop, so a link to /dev/stdout also ends up writing through the
            // descriptor; F_GETFL fails when the descriptor is not open, for example /dev/fd/9
            // with nothing on 9.
            if (const int fd = DescriptorOf(path); fd >= 0)
            {
                if (::fcntl(fd, F_GETFL) < 0)
                {
                    CliError(arg, std::strerror(errno));
                    return CLI_EXIT_NOT_WRITTEN;
                }
                m_kind = Kind::Stdout;
                m_fd = fd;
                fileName = fd == STDOUT_FILENO ? "stdout" : BaseOf(path);
                break;
            }
            struct stat st{};
            if (::lstat(path.c_str(), &st) != 0)
            {
                // Only ENOENT means a new file; any other lstat failure, such as a folder without
                // search permission, stops here.
                if (errno != ENOENT)
                {
                    CliError(arg, std::strerror(errno));
                    return CLI_EXIT_NOT_WRITTEN;
                }
                // A new file (the target of a dangling link is made too).
                m_kind = Kind::Replace;
                m_target = path;
                break;
            }
            if (S_ISLNK(st.st_mode))
            {
                // After 40 links the chain is treated as a loop and ELOOP is reported.
                if (++nHops > 40)
                {
                    CliError(arg, std::strerror(ELOOP));
                    return CLI_EXIT_NOT_WRITTEN;
                }
                char link[PATH_MAX];
                const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
                if (n < 0)
                {
                    CliError(arg, std::strerror(errno));
                    return CLI_EXIT_NOT_WRITTEN;
                }
                const std::string to(link, static_cast<size_t>(n));
                // A relative link is resolved against the link's own folder: "out/x" pointing to
                // "y" becomes "out/y"; when the path has no slash, the link text is used as is.
                path = (to.front() == '/' || path.find('/') == std::string::npos) ? to : FolderOf(path) + "/" + to;
                continue;
            }
            if (S_ISREG(st.st_mode))
            {
                // Write permission is checked now, so a read-only target fails before any output
                // is produced.
                if (::access(path.c_str(), W_OK) != 0)
                {
                    CliError(arg, std::strerror(errno));
                    return CLI_EXIT_NOT_WRITTEN;
                }
                m_kind = Kind::Replace;
                m_target = path;
                m_bExisted = true;
                // The permission bits, including set-id and sticky bits, and the owner and group
                // are kept so Commit can give them to the replacement.
                m_mode = st.st_mode & 07777;
                m_uid = st.st_uid;
                m_gid = st.st_gid;
                break;
            }
            // Pipes and devices are opened and written in place at Commit, never renamed over.
            if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
            {
                m_kind = Kind::Stream;
                m_target = path;
                break;
            }
            CliError(arg, std::string("is ") + KindName(st.st_mode) + ", not a file to write");
            return CLI_EXIT_NOT_WRITTEN;
        }
    }
    // A path ending in a slash, such as "dir/", has an empty base name and names a folder.
    if (m_kind == Kind::Replace && (BaseOf(m_target).empty() || m_target.back() == '/'))
    {
        CliError(arg, "names a folder, not a file");
        return CLI_EXIT_NOT_WRITTEN;
    }
    if (fileName.empty() || fileName == "." || fileName == "..")
        fileName = "out";

    // A Replace temporary goes in the target's own folder, hidden behind a leading dot, because
    // rename works only within one file system.
    const std::string folder = m_kind == Kind::Replace ? FolderOf(m_target) : PrivateFolder::TempRoot();
    const std::string prefix = m_kind == Kind::Replace ? ".tesselon-" : "tesselon-";
    if (const int err = m_folder.Create(folder, prefix, fileName); err != 0)
    {
        CliError(arg, FolderProblem(folder, err));
        return CLI_EXIT_NOT_WRITTEN;
    }
    return CLI_EXIT_DONE;
}

int OutputFile::Commit()
{
    const std::string& temp = m_folder.FilePath();
    int code = CLI_EXIT_DONE;
    if (m_kind == Kind::Replace)
    {
        // The owner is changed only when it differs from this process's; when the full chown is
        // refused, only the group is tried, and chmod runs last to restore the saved mode bits.
        if (m_bExisted)
        {
            // The owner first: changing it clears set-id bits.
            if ((m_uid != ::geteuid() || m_gid != ::getegid()) && ::chown(temp.c_str(), m_uid, m_gid) != 0)
                (void)::chown(temp.c_str(), static_cast<uid_t>(-1), m_gid);
            ::chmod(temp.c_str(), m_mode);
        }
        struct stat st{};
        // The target is checked again just before rename: if it is now something other than a
        // regular file it is left alone and the output is dropped; a target that has vanished is
        // simply created by rename.
        if (::lstat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            CliError(m_arg, std::string("became ") + KindName(st.st_mode) + " while writing; left as it is");
            code = CLI_EXIT_NOT_WRITTEN;
        }
        else if (std::rename(temp.c_str(), m_target.c_str()) != 0)
        {
            CliError(m_arg, std::string("cannot replace the file: ") + std::strerror(errno));
            code = CLI_EXIT_NOT_WRITTEN;
        }
    }
    else
    {
        int fd = m_fd;
        if (m_kind == Kind::Stream)
            fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        else
            std::fflush(stdout);
        int err = fd < 0 ? errno : CopyInto(temp, fd);
        // Only a descriptor opened here is closed, never the Stdout one; a close error counts only
        // when the copy itself succeeded.
        if (m_kind == Kind::Stream && fd >= 0 && ::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0)
        {
            CliError(m_arg, std::strerror(err));
            code = CLI_EXIT_NOT_WRITTEN;
        }
    }
    // The private folder is removed on every path, so after a failure the temporary is gone and
    // the target keeps its earlier state.
    m_folder.Remove();
    return code;
}
