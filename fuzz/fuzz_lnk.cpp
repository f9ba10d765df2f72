// Fuzz target: arbitrary bytes through the shell-link (.lnk) reader. What it
// accepts with an absolute local path is written again and must read back
// the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utilities/ShellLinkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShellLinkTarget target;
    if (!ParseShellLink(data, size, target))
        return 0;
    ShellLinkFields fields;
    fields.strTarget = target.strLocalPath;
    fields.strArguments = target.strArguments;
    std::string bytes;
    if (!BuildShellLink(fields, bytes))
        return 0;
    ShellLinkTarget back;
    if (!ParseShellLink(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back) ||
        back.strLocalPath != fields.strTarget || back.strArguments != fields.strArguments ||
        !back.strNetworkPath.empty())
        std::abort();
    return 0;
}
