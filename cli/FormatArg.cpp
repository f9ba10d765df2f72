/*
 * Resolves a FORMAT argument to a catalogue index in three tries: a decimal index checked against
 * the catalogue's count, then a catalogue name from CSeqio compared case-blind, then the alias
 * table. FormatAlias and FormatAliases read the same table back from an index to its names, in
 * table order.
 */
#include "cli/FormatArg.h"

#include "conversion/Seqio.h"

#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace
{

// One row of the alias table: a name users may type and the catalogue index it stands for; several
// rows may share an index.
struct Alias
{
    std::string_view name;
    int nFormat;
};

// The first alias of each index is the one FormatAlias gives; the others
// are the names and file extensions users type.
constexpr std::array<Alias, 51> kAliases{{
    {"abi", 0},
    {"ab1", 0},
    {"asn", 1},
    {"clustal", 2},
    {"aln", 2},
    {"clustalw", 2},
    {"fasta", 3},
    {"fa", 3},
    {"fna", 3},
    {"faa", 3},
    {"fas", 3},
    {"fsa", 3},
    {"sequin", 4},
    {"dcse", 5},
    {"dnasis", 6},
    {"dnastar", 7},
    {"embl", 8},
    {"genbank", 9},
    {"gb", 9},
    {"gbk", 9},
    {"genpept", 9},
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
    {"nex", 17},
    {"paup", 17},
    {"phylip", 18},
    {"phy", 18},
    {"phylip-interleaved", 18},
    {"phylip-sequential", 19},
    {"pir", 20},
    {"nbrf", 20},
    {"scf", 21},
    {"strider", 22},
    {"swissprot", 23},
    {"sp", 23},
    {"swiss", 23},
    {"uniprot", 23},
    {"treecon", 24},
    {"strider-binary", 25},
    {"xdna", 25},
    {"dnastar-fasta", 26},
    {"fasta-strict", 27},
    {"strict-fasta", 27},
}};

// ASCII case-blind equality: lengths must match first, then each byte is lowered through unsigned
// char so bytes above 0x7F never reach tolower as negative values. "ABI" equals "abi", but "fa"
// never equals "fas".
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
    // from_chars takes an optional minus sign but no plus sign or spaces; end must reach last, so
    // "18x" falls through to the name search instead of counting as 18.
    const auto [end, ec] = std::from_chars(first, last, nIndex);
    // A well-formed number outside the catalogue gives -1 at once and is never tried as a name;
    // the empty check keeps an empty argument out of this branch.
    if (!text.empty() && ec == std::errc() && end == last)
        return (nIndex >= 0 && nIndex < nCount) ? nIndex : -1;

    // Catalogue names are tried before aliases, so where a catalogue name and an alias collide the
    // catalogue row wins.
    for (int i = 0; i < nCount; ++i)
        if (EqualNoCase(text, seqio.GetFormatName(i)))
            return i;
    for (const Alias& alias : kAliases)
        if (EqualNoCase(text, alias.name))
            return alias.nFormat;
    return -1;
}

std::vector<std::string_view> FormatAliases(int nFormat)
{
    std::vector<std::string_view> names;
    for (const Alias& alias : kAliases)
        if (alias.nFormat == nFormat)
            names.push_back(alias.name);
    return names;
}

// Returns the first row for the index, which the table order makes the preferred alias: 18 gives
// "phylip"; an index with no row, such as -1, gives an empty view.
std::string_view FormatAlias(int nFormat)
{
    for (const Alias& alias : kAliases)
        if (alias.nFormat == nFormat)
            return alias.name;
    return {};
}
