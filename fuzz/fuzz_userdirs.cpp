// Fuzz target: arbitrary bytes as a user-dirs.dirs file. A value found must
// be an absolute path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utilities/UserFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"DESKTOP", "DOCUMENTS"})
    {
        std::string path;
        if (FindUserDirsValue(text, name, "/home/u", path) && (path.empty() || path[0] != '/'))
            std::abort();
    }
    return 0;
}
