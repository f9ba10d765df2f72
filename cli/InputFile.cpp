/*
 * Opens an input file for CSeqio after checking it, and first copies standard input or gzip data
 * into a private folder. Open chooses the path the library reads: the argument itself, or the copy
 * that Spool decompresses into m_copy and records in m_path. It then opens that path with
 * recognition or as a forced format, and maps each failure to one error line and an exit code.
 * DeleteRecords frees the CSequence objects held in a CPtrArray.
 */
#include "cli/InputFile.h"

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "conversion/Sequence.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace
{

// Empty when the file can be opened for reading, else the reason.
std::string WhyUnreadable(const std::string& path)
{
    // stat comes first so a missing path and a folder get their own messages; opening a folder
    // read-only does not fail, so S_ISDIR is tested before fopen.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return std::strerror(errno);
    std::fclose(f);
    return {};
}

// Gzip is told by the two magic bytes 0x1f 0x8b, so a compressed file without ".gz" is still
// spooled and a plain file named ".gz" is not; an unopenable file or one shorter than two bytes
// counts as not gzip.
bool IsGzip(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    unsigned char magic[2] = {};
    const size_t n = std::fread(magic, 1, 2, f);
    std::fclose(f);
    return n == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
}

// Only the first matching suffix is removed, and only when something precedes it: "reads.fa.gz"
// becomes "reads.fa", while ".gz" alone stays as it is.
std::string StripGzSuffix(std::string name)
{
    for (const char* suffix : {".gz", ".GZ", ".bgz", ".BGZ"})
    {
        const size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0)
            return name.substr(0, name.size() - n);
    }
    return name;
}

}  // namespace

int InputFile::Spool(const std::string& arg, bool bStdin)
{
    // The private folder is made before any input is touched, and m_base must already be set
    // because it names the copy; failing here is a write problem, not a read problem.
    if (const int err = m_copy.Create(PrivateFolder::TempRoot(), "tesselon-", m_base); err != 0)
    {
        CliError(PrivateFolder::TempRoot(), std::string("cannot make a temporary folder: ") + std::strerror(err));
        return CLI_EXIT_NOT_WRITTEN;
    }
    // dup leaves the process's own STDIN_FILENO open, since gzclose closes the descriptor handed
    // to gzdopen.
    const int fdIn = bStdin ? ::dup(STDIN_FILENO) : ::open(arg.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdIn < 0)
    {
        CliError(arg, std::strerror(errno));
        return CLI_EXIT_UNREADABLE;
    }
    // zlib reads data without a gzip header as it is, so standard input
    // needs no test of its own; concatenated members (BGZF blocks) are read
    // one after the other.
    gzFile gz = ::gzdopen(fdIn, "rb");
    if (gz == nullptr)
    {
        ::close(fdIn);
        CliError(arg, "cannot read the file");
        return CLI_EXIT_UNREADABLE;
    }
    ::gzbuffer(gz, 1 << 17);
    std::FILE* out = std::fopen(m_copy.FilePath().c_str(), "wb");
    if (out == nullptr)
    {
        // errno is saved before gzclose, which may change it.
        const int err = errno;
        ::gzclose(gz);
        CliError(m_copy.FilePath(), std::strerror(err));
        return CLI_EXIT_NOT_WRITTEN;
    }
    std::string buffer(1 << 17, '\0');
    int code = CLI_EXIT_DONE;
    // Copying (from a pipe that may never end) pumps no progress window:
    // Ctrl-C ends the run at once, and the copy goes with it.
    CliHost::SetEscapeOnInterrupt(false);
    for (;;)
    {
        // gzread returns up to 131072 decompressed bytes per call, or -1; Z_ERRNO from gzerror
        // means the system read failed, so strerror(errno) is the better message.
        const int n = ::gzread(gz, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0)
        {
            int nErr = 0;
            const char* message = ::gzerror(gz, &nErr);
            CliError(arg, nErr == Z_ERRNO ? std::string(std::strerror(errno))
                                          : std::string("damaged compressed data (") + message + ")");
            code = CLI_EXIT_UNREADABLE;
            break;
        }
        if (n == 0)
        {
            // A stream cut short ends like a file, with an error noted.
            int nErr = 0;
            const char* message = ::gzerror(gz, &nErr);
            if (nErr != Z_OK && nErr != Z_STREAM_END)
            {
                CliError(arg, std::string("damaged compressed data (") + message + ")");
                code = CLI_EXIT_UNREADABLE;
            }
            break;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
        {
            CliError(m_copy.FilePath(), std::strerror(errno));
            code = CLI_EXIT_NOT_WRITTEN;
            break;
        }
    }
    // Each break out of the loop lands here, so interrupt handling is restored on every path.
    CliHost::SetEscapeOnInterrupt(true);
    ::gzclose(gz);
    // fclose flushes buffered data and can report a late write failure; it is reported only when
    // no earlier error was, so the first message stands.
    if (std::fclose(out) != 0 && code == CLI_EXIT_DONE)
    {
        CliError(m_copy.FilePath(), std::strerror(errno));
        code = CLI_EXIT_NOT_WRITTEN;
    }
    // m_path points at the copy only after a complete copy; for gzip input this replaces the
    // argument that Open set earlier.
    if (code == CLI_EXIT_DONE)
        m_path = m_copy.FilePath();
    return code;
}

int InputFile::Open(CSeqio& seqio, const std::string& arg, bool bNeedReader, int nFormat)
{
    const bool bStdin = arg == "-";
    if (bStdin)
    {
        m_base = "stdin";
        if (const int code = Spool(arg, true); code != CLI_EXIT_DONE)
            return code;
    }
    else
    {
        if (std::string why = WhyUnreadable(arg); !why.empty())
        {
            CliError(arg, why);
            return CLI_EXIT_UNREADABLE;
        }
        // m_base is the part after the last slash: "dir/reads.fa.gz" gives "reads.fa.gz", which
        // becomes "reads.fa" when the data proves to be gzip.
        const std::string::size_type nSlash = arg.find_last_of('/');
        m_base = nSlash == std::string::npos ? arg : arg.substr(nSlash + 1);
        m_path = arg;
        if (IsGzip(arg))
        {
            m_base = StripGzSuffix(m_base);
            if (const int code = Spool(arg, false); code != CLI_EXIT_DONE)
                return code;
        }
    }

    int bOpened = 0;
    try
    {
        // bOpened is kept apart from the format test below: a recognised format whose open failed
        // only matters when a reader is needed.
        bOpened = nFormat >= 0 ? seqio.OpenAs(m_path.c_str(), nFormat)
                               : seqio.Open(m_path.c_str(), CFile::modeRead, 0, 0);
    }
    catch (CUserException&)
    {
        // The refusal has been shown as a message box already.
        return CLI_EXIT_UNREADABLE;
    }
    catch (CFileException&)
    {
        CliError(arg, "cannot read the file");
        return CLI_EXIT_UNREADABLE;
    }
    // A negative GetFormat means nothing was recognised, whatever Open returned.
    const int nFound = seqio.GetFormat();
    if (nFound < 0)
    {
        CliError(arg, bNeedReader ? "format not recognised (--from FORMAT reads it as FORMAT)" : "format not recognised");
        return CLI_EXIT_UNREADABLE;
    }
    // Without bNeedReader, recognition alone is success, even when the open failed or the format
    // has no reader.
    if (!bNeedReader)
        return CLI_EXIT_DONE;
    if (!bOpened || !seqio.IsRead(nFound))
    {
        CliError(arg, std::string(seqio.GetFormatName(nFound)) + " files cannot be read");
        return CLI_EXIT_CANNOT;
    }
    return CLI_EXIT_DONE;
}

// Each pointer is cast back to CSequence so that class's destructor runs; the array must hold only
// CSequence pointers, and it is emptied so none can be deleted twice.
void DeleteRecords(CPtrArray& array)
{
    for (int i = 0; i < static_cast<int>(array.GetSize()); ++i)
        delete static_cast<CSequence*>(array[i]);
    array.RemoveAll();
}
