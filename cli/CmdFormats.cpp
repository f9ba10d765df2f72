// `tesselon formats [--json]`: the format catalogue in catalogue order.
// Text: INDEX<TAB>NAME<TAB>PROTEIN_EXT<TAB>NUCLEOTIDE_EXT<TAB>0xFLAGS<TAB>capabilities
// JSON: an array of {index, name, protein_extension, nucleotide_extension,
// flags, capabilities}.

#include "cli/Commands.h"
#include "cli/Json.h"
#include "conversion/Seqio.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Capability
{
    unsigned bit;
    const char* name;
};

constexpr Capability kCapabilities[] = {
    {0x0001, "read"},       {0x0002, "write"},     {0x0004, "multiple"},
    {0x0008, "interleaved"}, {0x0010, "tracedata"}, {0x0020, "samesize"},
    {0x0040, "binary"},     {0x0080, "recognized"}, {0x0100, "nucleotideonly"},
    {0x0200, "aminoonly"},  {0x0400, "undefined"}, {0x0800, "array"},
    {0x1000, "singleseq"},
};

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
    _formatInfo info{};
    seqio.GetFormatInfo(i, &info);
    return info.m_nFlags;
}

void RunFormats(bool bJson)
{
    CSeqio seqio;
    const int nCount = seqio.GetFormatCount();
    if (bJson)
    {
        JsonWriter json;
        json.BeginArray();
        for (int i = 0; i < nCount; ++i)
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
            json.EndArray().EndObject();
        }
        json.EndArray();
        std::cout << json.Text() << '\n';
        return;
    }
    for (int i = 0; i < nCount; ++i)
    {
        const unsigned flags = FormatFlags(seqio, i);
        std::string caps;
        for (const std::string& name : CapabilityNames(flags))
            caps += (caps.empty() ? "" : ",") + name;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", flags);
        std::cout << i << '\t' << seqio.GetFormatName(i) << '\t' << seqio.GetFormatExt(i, 1) << '\t'
                  << seqio.GetFormatExt(i, 0) << '\t' << hex << '\t' << caps << '\n';
    }
}

}  // namespace

void AddFormatsCommand(CLI::App& app)
{
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("formats", "List the format catalogue");
    cmd->add_flag("--json", *json, "Print a JSON array");
    cmd->callback([json]() { RunFormats(*json); });
}
