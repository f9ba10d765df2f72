#pragma once
// FORMAT arguments of the command: a catalogue index ("18"), a catalogue
// name compared case-blind ("PHYLIP Interleaved"), or a short alias
// ("phylip"). Where two rows share a name ("DNAStar"), the name means the
// first of them; the aliases "dnastar" and "dnastar-fasta" tell them apart.

#include <string>
#include <string_view>
#include <vector>

// The format index that `text` names, or -1 when it names none.
int ParseFormatArg(std::string_view text);

// The short alias of a format index, or "" when it has none.
std::string_view FormatAlias(int nFormat);

// Every alias of a format index, the one FormatAlias gives first.
std::vector<std::string_view> FormatAliases(int nFormat);
