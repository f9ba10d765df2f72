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
    ShellLinkSpec spec;
    spec.strTarget = target.strLocalPath;
    spec.strArguments = target.strArguments;
    std::string bytes;
    if (!BuildShellLink(spec, bytes))
        return 0;
    ShellLinkTarget back;
    if (!ParseShellLink(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back) ||
        back.strLocalPath != spec.strTarget || back.strArguments != spec.strArguments ||
        !back.strNetworkPath.empty())
        std::abort();
    return 0;
}
