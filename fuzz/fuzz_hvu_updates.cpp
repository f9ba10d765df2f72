// Fuzz target: arbitrary bytes as the update description file, searched by
// section and key and walked line by line. The input is
// SECTION \0 KEY \0 TEXT; without two zero bytes the whole input is the text
// and a fixed section and key are asked for.
#include "utilities/HVUpdates.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

class FuzzUpdates : public HVUpdates
{
public:
    explicit FuzzUpdates(std::string text) : HVUpdates("http://127.0.0.1:9/download/updates.dat")
    {
        m_strUpdateText = CString(std::move(text));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string section = "Versions", key = "Program", text = input;
    const size_t nFirst = input.find('\0');
    const size_t nSecond = nFirst == std::string::npos ? std::string::npos : input.find('\0', nFirst + 1);
    if (nSecond != std::string::npos)
    {
        section = input.substr(0, nFirst);
        key = input.substr(nFirst + 1, nSecond - nFirst - 1);
        text = input.substr(nSecond + 1);
    }
    // An empty text would be fetched from the network.
    if (text.empty())
        return 0;

    FuzzUpdates updates(text);
    CString value;
    updates.GetUpdateProfileString(section.c_str(), key.c_str(), value);
    updates.GetUpdateProfileInt(section.c_str(), key.c_str());
    updates.GetUpdateProfileFloat(section.c_str(), key.c_str());

    CString line;
    int nPos = 0;
    while (nPos >= 0)
    {
        const int nNext = updates.GetUpdateProfileLine(line, nPos);
        if (nNext >= 0 && nNext <= nPos)
            __builtin_trap();  // every line must move the position on
        nPos = nNext;
    }
    return 0;
}
