#include "cli/InputFile.h"

#include "cli/Commands.h"
#include "conversion/Sequence.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace
{

// Empty when the file can be opened for reading, else the reason.
std::string WhyUnreadable(const std::string& path)
{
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

}  // namespace

int OpenForReading(CSeqio& seqio, const std::string& path, bool bNeedReader)
{
    if (std::string why = WhyUnreadable(path); !why.empty())
    {
        CliError(path, why);
        return CLI_EXIT_UNREADABLE;
    }
    int bOpened = 0;
    try
    {
        bOpened = seqio.Open(path.c_str(), CFile::modeRead, 0, 0);
    }
    catch (CUserException&)
    {
        // The refusal has been shown as a message box already.
        return CLI_EXIT_UNREADABLE;
    }
    catch (CFileException&)
    {
        CliError(path, "cannot read the file");
        return CLI_EXIT_UNREADABLE;
    }
    const int nFormat = seqio.GetFormat();
    if (nFormat < 0)
    {
        CliError(path, "format not recognised");
        return CLI_EXIT_UNREADABLE;
    }
    if (!bNeedReader)
        return CLI_EXIT_DONE;
    if (!bOpened || !seqio.IsRead(nFormat))
    {
        CliError(path, std::string(seqio.GetFormatName(nFormat)) + " files cannot be read");
        return CLI_EXIT_CANNOT;
    }
    return CLI_EXIT_DONE;
}

void DeleteRecords(CPtrArray& array)
{
    for (int i = 0; i < static_cast<int>(array.GetSize()); ++i)
        delete static_cast<CSequence*>(array[i]);
    array.RemoveAll();
}
