#include "cli/FormatArg.h"

#include "conversion/Seqio.h"

#include <array>
#include <cctype>
#include <charconv>

namespace
{

struct Alias
{
    std::string_view name;
    int nFormat;
};

// The first alias of each index is the one FormatAlias gives.
constexpr std::array<Alias, 32> kAliases{{
    {"abi", 0},
    {"asn", 1},
    {"clustal", 2},
    {"fasta", 3},
    {"sequin", 4},
    {"dcse", 5},
    {"dnasis", 6},
    {"dnastar", 7},
    {"embl", 8},
    {"genbank", 9},
    {"gb", 9},
    {"gcg", 10},
    {"gcg9", 11},
    {"gde", 12},
    {"ibi", 13},
    {"pustell", 13},
    {"ig", 14},
    {"intelligenetics", 14},
    {"macaw", 15},
    {"msf", 16},
    {"nexus", 17},
    {"paup", 17},
    {"phylip", 18},
    {"phylip-sequential", 19},
    {"pir", 20},
    {"nbrf", 20},
    {"scf", 21},
    {"strider", 22},
    {"swissprot", 23},
    {"treecon", 24},
    {"strider-binary", 25},
    {"dnastar-fasta", 26},
}};

constexpr Alias kStrict{"fasta-strict", 27};

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int ParseFormatArg(std::string_view text)
{
    CSeqio seqio;
    const int nCount = seqio.GetFormatCount();

    int nIndex = -1;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, nIndex);
    if (!text.empty() && ec == std::errc() && end == last)
        return (nIndex >= 0 && nIndex < nCount) ? nIndex : -1;

    for (int i = 0; i < nCount; ++i)
        if (EqualNoCase(text, seqio.GetFormatName(i)))
            return i;
    if (EqualNoCase(text, kStrict.name))
        return kStrict.nFormat;
    for (const Alias& alias : kAliases)
        if (EqualNoCase(text, alias.name))
            return alias.nFormat;
    return -1;
}

std::string_view FormatAlias(int nFormat)
{
    if (nFormat == kStrict.nFormat)
        return kStrict.name;
    for (const Alias& alias : kAliases)
        if (alias.nFormat == nFormat)
            return alias.name;
    return {};
}
