// `tesselon formats [--json]`: the format catalogue in catalogue order.
// Text: a header line, then
//   INDEX<TAB>NAME<TAB>PROTEIN_EXT<TAB>NUCLEOTIDE_EXT<TAB>0xFLAGS<TAB>capabilities<TAB>aliases
// JSON: an array of {index, name, protein_extension, nucleotide_extension,
// flags, capabilities, aliases}.
//
// `--readable`, `--writable` and `--mask M` select the formats whose flags
// hold every one of those bits and list them, in the same shapes, in the
// default order of a user-ordered format list (by name). `--filter` prints
// the file-dialog filter strings instead: the import filter, and the export
// filter of the writable formats sharing a bit with the mask (every bit when
// no mask is given). Text: "import<TAB>FILTER" and "export<TAB>FILTER";
// JSON: {import, export}.

#include "cli/Commands.h"
#include "cli/FormatArg.h"
#include "cli/Json.h"
#include "conversion/Seqio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Pairs one flag bit with the word printed for it in the capabilities column and array.
struct Capability
{
    unsigned bit;
    const char* name;
};

// The order of this table sets the order of the capability names in both outputs. A flag bit
// missing from the table shows only in the hexadecimal FLAGS value, never as a name.
constexpr Capability kCapabilities[] = {
    {0x0001, "read"},       {0x0002, "write"},     {0x0004, "multiple"},
    {0x0008, "interleaved"}, {0x0010, "tracedata"}, {0x0020, "samesize"},
    {0x0040, "binary"},     {0x0080, "recognized"}, {0x0100, "nucleotideonly"},
    {0x0200, "aminoonly"},  {0x0400, "undefined"}, {0x0800, "array"},
    {0x1000, "singleseq"},
};

// Collects the name of every table bit set in flags, in table order. For example, flags 0x0003
// gives read, write, and flags 0 gives an empty list.
std::vector<std::string> CapabilityNames(unsigned flags)
{
    std::vector<std::string> names;
    for (const Capability& c : kCapabilities)
        if (flags & c.bit)
            names.emplace_back(c.name);
    return names;
}

unsigned FormatFlags(CSeqio& seqio, int i)
{
    // The struct is value-initialised before GetFormatInfo fills it, and only m_nFlags is read
    // back.
    _formatInfo info{};
    seqio.GetFormatInfo(i, &info);
    return info.m_nFlags;
}

// Catalogue order, or the default list order of the formats holding every
// bit of the mask.
std::vector<int> SelectFormats(CSeqio& seqio, bool bSelect, unsigned nMask)
{
    std::vector<int> formats;
    // Without a selection, every index from 0 to GetFormatCount()-1 is listed in catalogue order.
    if (!bSelect)
    {
        for (int i = 0; i < seqio.GetFormatCount(); ++i)
            formats.push_back(i);
        return formats;
    }
    CPtrArray arr;
    seqio.LoadDefaultFormatListOrder(arr, nMask);
    // Each element of arr points to a heap-allocated format index. The loop copies each index out
    // and deletes it, so nothing stays allocated after arr goes out of scope.
    for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i)
    {
        formats.push_back(*static_cast<int*>(arr[i]));
        delete static_cast<int*>(arr[i]);
    }
    return formats;
}

void RunFilters(bool bJson, bool bMask, unsigned nMask, bool bAminoFirst)
{
    CSeqio seqio;
    // The filter texts are copied into std::string so they outlive the CSeqio that produced them.
    const std::string strImport = static_cast<const char*>(seqio.GetImportFilterString());
    const std::string strExport =
        static_cast<const char*>(seqio.GetFilterString(bMask ? static_cast<int>(nMask) : 0xFFFF, bAminoFirst, 1));
    if (bJson)
    {
        JsonWriter json;
        json.BeginObject().Member("import", strImport).Member("export", strExport).EndObject();
        std::cout << json.Text() << '\n';
        return;
    }
    std::cout << "import\t" << strImport << '\n' << "export\t" << strExport << '\n';
}

// CLI11 fills these fields through the references bound in AddFormatsCommand. mask stays as text,
// so an empty string means --mask was not given.
struct FormatsArgs
{
    bool bJson = false;
    bool bReadable = false;
    bool bWritable = false;
    bool bFilter = false;
    bool bAminoFirst = false;
    std::string mask;
};

// "0x800", "2048" or "04000", as strtoul reads them with base 0.
unsigned ParseMask(const std::string& text)
{
    // strtoul would read an empty text as 0 and leave pEnd at its terminator, so an empty mask has
    // to be rejected here.
    if (text.empty())
        throw CLI::ValidationError("--mask", "empty mask");
    char* pEnd = nullptr;
    errno = 0;
    const unsigned long n = std::strtoul(text.c_str(), &pEnd, 0);
    // strtoul accepts a leading minus and negates the result, so "-1" would become a huge value;
    // the first-character test rejects that. A trailing character such as the "a" in "12abc"
    // leaves pEnd short of the end. The upper bound matters where unsigned long is wider than 32
    // bits.
    if (errno != 0 || *pEnd != '\0' || text[0] == '-' || n > 0xFFFFFFFFul)
        throw CLI::ValidationError("--mask", "not a number: " + text);
    return static_cast<unsigned>(n);
}

void RunFormats(const FormatsArgs& args)
{
    const bool bJson = args.bJson;
    // Whether a mask was given comes from the text, not the parsed value, so "--mask 0" still
    // selects through the default list order.
    const bool bMask = !args.mask.empty();
    unsigned nMask = bMask ? ParseMask(args.mask) : 0;
    // --filter returns before the readable and writable bits are added; CLI11 already refuses
    // --filter together with either of those flags.
    if (args.bFilter)
    {
        RunFilters(bJson, bMask, nMask, args.bAminoFirst);
        return;
    }
    // The flags widen the mask. For example, --readable --mask 0x800 selects the formats holding
    // both FORMAT_READ and 0x800.
    if (args.bReadable)
        nMask |= FORMAT_READ;
    if (args.bWritable)
        nMask |= FORMAT_WRITE;

    CSeqio seqio;
    const std::vector<int> formats = SelectFormats(seqio, bMask || args.bReadable || args.bWritable, nMask);
    if (bJson)
    {
        JsonWriter json;
        json.BeginArray();
        for (const int i : formats)
        {
            const unsigned flags = FormatFlags(seqio, i);
            json.BeginObject()
                .Member("index", i)
                .Member("name", seqio.GetFormatName(i))
                .Member("protein_extension", seqio.GetFormatExt(i, 1))
                .Member("nucleotide_extension", seqio.GetFormatExt(i, 0))
                .Member("flags", static_cast<long long>(flags))
                .Key("capabilities")
                .BeginArray();
            for (const std::string& name : CapabilityNames(flags))
                json.String(name);
            json.EndArray().Key("aliases").BeginArray();
            for (const std::string_view alias : FormatAliases(i))
                json.String(alias);
            json.EndArray().EndObject();
        }
        json.EndArray();
        std::cout << json.Text() << '\n';
        return;
    }
    // The index column is headed "#", matching the read command's table.
    std::cout << "#\tNAME\tPROTEIN_EXT\tNUCLEOTIDE_EXT\tFLAGS\tCAPABILITIES\tALIASES\n";
    for (const int i : formats)
    {
        const unsigned flags = FormatFlags(seqio, i);
        std::string caps;
        for (const std::string& name : CapabilityNames(flags))
            caps += (caps.empty() ? "" : ",") + name;
        std::string aliases;
        for (const std::string_view alias : FormatAliases(i))
            aliases += (aliases.empty() ? "" : ",") + std::string(alias);
        char hex[16];
        // The flags are printed with at least four hex digits, for example 0x0081, and larger
        // values print more. The 16-byte buffer holds the prefix plus eight digits.
        std::snprintf(hex, sizeof hex, "0x%04X", flags);
        std::cout << i << '\t' << seqio.GetFormatName(i) << '\t' << seqio.GetFormatExt(i, 1) << '\t'
                  << seqio.GetFormatExt(i, 0) << '\t' << hex << '\t' << caps << '\t' << aliases << '\n';
    }
}

}  // namespace

void AddFormatsCommand(CLI::App& app)
{
    // The shared_ptr keeps the parsed values alive for the callback, which runs after parsing.
    auto args = std::make_shared<FormatsArgs>();
    CLI::App* cmd = app.add_subcommand("formats", "List the format catalogue");
    cmd->add_flag("--json", args->bJson, "Print JSON");
    cmd->add_flag("--readable", args->bReadable, "Only readable formats, in the default list order (by name)");
    cmd->add_flag("--writable", args->bWritable, "Only writable formats, in the default list order (by name)");
    cmd->add_option("--mask", args->mask,
                    "Only formats whose flags hold every bit of MASK (e.g. 0x800), in the default list order; "
                    "with --filter: the writable formats sharing a bit with MASK");
    CLI::Option* pFilter =
        cmd->add_flag("--filter", args->bFilter, "Print the import and export file-dialog filter strings");
    // CLI11 rejects --amino-first unless --filter is also given.
    cmd->add_flag("--amino-first", args->bAminoFirst, "With --filter: protein pattern before nucleotide pattern")
        ->needs(pFilter);
    // --mask stays allowed with --filter, but there it selects the writable formats sharing any
    // bit rather than every bit.
    pFilter->excludes(cmd->get_option("--readable"))->excludes(cmd->get_option("--writable"));
    cmd->callback([args]() { RunFormats(*args); });
}
