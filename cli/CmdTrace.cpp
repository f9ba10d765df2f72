// `tesselon trace FILE [--json] [--svg OUT]`: run information and trace data
// of an ABI or SCF file, and a chromatogram plot.
//
// Text: KEY<TAB>VALUE lines, the run information first (ABI only: trace_file,
// sample, comment, lane, signal, mobility_file, matrix_file, data_range,
// run_date, machine, base_caller, caller_version, peak_spacing), then points,
// max_value, channels (the letters of the channels present), bases and
// called_bases. Control bytes in values print as \xNN.
// JSON: {"info": {...} or null, "points", "max_value",
// (in "info", lane and peak_spacing are numbers and run_date is YYYY-MM-DD
// where the file's values allow, texts otherwise)
// "traces": {"G", "A", "T", "C": arrays or null}, "bases", "called_bases",
// "peaks", "called_peaks" (arrays, one per base, or null)}.
// --svg OUT writes the plot to OUT ("-": standard output, then nothing else
// is printed there).
// Exit codes: 3 missing, unreadable or cut-short file; 4 not a trace format;
// 1 the picture could not be written.

#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "cli/Json.h"
#include "cli/TraceSvg.h"
#include "conversion/traces/TraceData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace
{
// Copies by length, so any embedded NUL bytes are kept.
std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// Escapes bytes below 0x20 and 0x7F as uppercase \xNN, so a tab becomes \x09. Bytes from 0x80
// upward pass unchanged. The text output uses this whether or not standard output is a terminal.
std::string Printable(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", unsigned(c));
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out;
}

// A pointer to a CString member of _TRACEINF lets one table drive both the text and the JSON
// output.
struct InfoField
{
    const char* key;
    CString _TRACEINF::*member;
};

// The order of this table is the order of the keys in both outputs.
const InfoField kInfoFields[] = {
    {"trace_file", &_TRACEINF::m_strTraceFile},     {"sample", &_TRACEINF::m_strSample},
    {"comment", &_TRACEINF::m_strComment},          {"lane", &_TRACEINF::m_strLane},
    {"signal", &_TRACEINF::m_strSignal},            {"mobility_file", &_TRACEINF::m_strMobilityFile},
    {"matrix_file", &_TRACEINF::m_strMatrixFile},   {"data_range", &_TRACEINF::m_strDataRange},
    {"run_date", &_TRACEINF::m_strRunDate},         {"machine", &_TRACEINF::m_strMachine},
    {"base_caller", &_TRACEINF::m_strBaseCaller},   {"caller_version", &_TRACEINF::m_strCallerVersion},
    {"peak_spacing", &_TRACEINF::m_strPeakSpacing},
};

// The member is a pointer to one channel's array; a null pointer means the file has no such
// channel.
struct ChannelRef
{
    const char* key;
    uint16_t* TRACEDATA2::*member;
};

// The order G, A, T, C sets the key order in JSON and the letter order of the channels line.
const ChannelRef kChannels[] = {{"G", &TRACEDATA2::m_pTraceG},
                                {"A", &TRACEDATA2::m_pTraceA},
                                {"T", &TRACEDATA2::m_pTraceT},
                                {"C", &TRACEDATA2::m_pTraceC}};

// Writes null for a missing array, otherwise count values. The caller's count must not exceed the
// array's length.
void ValuesOrNull(JsonWriter& json, const uint16_t* values, int count)
{
    if (values == nullptr) {
        json.Null();
        return;
    }
    json.BeginArray();
    for (int i = 0; i < count; ++i)
        json.Int(values[i]);
    json.EndArray();
}

// "2/19/2009" as "2009-02-19"; other texts as they are.
std::string IsoDate(const std::string& text)
{
    unsigned m = 0, d = 0, y = 0;
    char rest = 0;
    // sscanf returns 3 only when nothing follows the year, because any following character fills
    // rest and makes 4. So "2/19/2009" becomes "2009-02-19", while "2/19/2009 10:00" (4) and
    // "19.2.2009" (1) stay unchanged. The day is not checked against the month, so 2/31 passes.
    if (std::sscanf(text.c_str(), "%u/%u/%u%c", &m, &d, &y, &rest) != 3 || m < 1 || m > 12 || d < 1 || d > 31 ||
        y > 9999)
        return text;
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04u-%02u-%02u", y, m, d);
    return iso;
}

// "13.840000" as 13.84; "15" as 15.
std::string TrimNumber(std::string text)
{
    // Trimming happens only with a decimal point and no exponent, so "150" keeps its zeros.
    // "13.840000" becomes "13.84", and "15.000" becomes "15." and then "15".
    if (text.find('.') != std::string::npos && text.find_first_of("eE") == std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

void InfoMember(JsonWriter& json, const char* key, const std::string& value)
{
    json.Key(key);
    const std::string k = key;
    // Only lane and peak_spacing are tried as numbers. If json.Number does not accept the trimmed
    // text, the untrimmed text is written as a string.
    if ((k == "lane" || k == "peak_spacing") && json.Number(TrimNumber(value)))
        return;
    json.String(k == "run_date" ? IsoDate(value) : value);
}

void PrintJson(const TRACEDATA2& data, const _TRACEINF* info)
{
    JsonWriter json;
    json.BeginObject().Key("info");
    // Without run information the member is null rather than an empty object.
    if (info) {
        json.BeginObject();
        for (const InfoField& f : kInfoFields)
            InfoMember(json, f.key, Str(info->*f.member));
        json.EndObject();
    } else {
        json.Null();
    }
    json.Member("points", data.m_nPoints).Member("max_value", data.m_nMaxValue).Key("traces").BeginObject();
    for (const ChannelRef& c : kChannels) {
        json.Key(c.key);
        // Every present channel is written with m_nPoints values.
        ValuesOrNull(json, data.*c.member, data.m_nPoints);
    }
    json.EndObject();
    json.Member("bases", Str(data.m_strBases)).Member("called_bases", Str(data.m_strCalledBases));
    json.Key("peaks");
    // The peak arrays are read with one value per base, so their lengths follow the base texts.
    ValuesOrNull(json, data.m_pPeaks, data.m_strBases.GetLength());
    json.Key("called_peaks");
    ValuesOrNull(json, data.m_pCalledPeaks, data.m_strCalledBases.GetLength());
    json.EndObject();
    std::cout << json.Text() << '\n';
}

void PrintText(const TRACEDATA2& data, const _TRACEINF* info)
{
    // The run information lines appear only when GetTraceInfo succeeded.
    if (info)
        for (const InfoField& f : kInfoFields)
            std::cout << f.key << '\t' << Printable(Str(info->*f.member)) << '\n';
    // Holds the letters of the present channels in G, A, T, C order, for example "GC", or "-" when
    // there are none.
    std::string present;
    for (const ChannelRef& c : kChannels)
        if (data.*c.member)
            present += c.key;
    std::cout << "points\t" << data.m_nPoints << '\n'
              << "max_value\t" << data.m_nMaxValue << '\n'
              << "channels\t" << (present.empty() ? "-" : present) << '\n'
              << "bases\t" << Printable(Str(data.m_strBases)) << '\n'
              << "called_bases\t" << Printable(Str(data.m_strCalledBases)) << '\n';
}

int WriteSvg(const std::string& out, const TRACEDATA2& data, const std::string& title)
{
    const std::string svg = TraceSvg(data, title);
    if (out == "-") {
        std::cout << svg;
        return CLI_EXIT_DONE;
    }
    // The file is written only if it opened. The flush check then catches a failed open or write,
    // and EIO stands in when errno was not set.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (file)
        file << svg;
    if (!file || !file.flush()) {
        CliError(out, std::strerror(errno ? errno : EIO));
        return CLI_EXIT_NOT_WRITTEN;
    }
    return CLI_EXIT_DONE;
}

int RunTrace(const std::string& path, bool bJson, const std::string& svgOut)
{
    // This is refused before the input is opened, because both outputs would share standard
    // output.
    if (bJson && svgOut == "-") {
        CliError(path, "--json and --svg - both write to standard output");
        return CLI_EXIT_USAGE;
    }
    InputFile input;
    CSeqio seqio;
    if (const int code = input.Open(seqio, path); code != CLI_EXIT_DONE)
        return code;
    // The format is checked before any trace data is read, giving exit 4 rather than 3 for a
    // readable non-trace file.
    if (!seqio.IsTraceData(seqio.GetFormat())) {
        CliError(path, std::string(seqio.GetFormatName(seqio.GetFormat())) + " is not a trace format");
        return CLI_EXIT_CANNOT;
    }
    TRACEDATA2 data;
    _TRACEINF info;
    int bData = 0;
    int bInfo = 0;
    try {
        // If GetTraceData throws, GetTraceInfo is never called.
        bData = seqio.GetTraceData(&data);
        bInfo = seqio.GetTraceInfo(&info);
    } catch (CUserException&) {
        return CLI_EXIT_UNREADABLE;   // shown as a message already
    } catch (CFileException&) {
        CliError(path, "error reading the file");
        return CLI_EXIT_UNREADABLE;
    }
    // Missing trace data ends the run, while missing run information only leaves info null.
    if (!bData) {
        CliError(path, "the trace data is cut short");
        return CLI_EXIT_UNREADABLE;
    }
    const _TRACEINF* pInfo = bInfo ? &info : nullptr;

    if (!svgOut.empty()) {
        // The title is the file name without its folders, for example "/runs/a.ab1" gives "a.ab1",
        // followed by two spaces and the sample name when there is one.
        std::string title = Str(seqio.GetFileName());
        if (const size_t slash = title.find_last_of("/\\"); slash != std::string::npos)
            title.erase(0, slash + 1);
        if (pInfo && !info.m_strSample.IsEmpty())
            title += "  " + Str(info.m_strSample);
        if (const int code = WriteSvg(svgOut, data, title); code != CLI_EXIT_DONE)
            return code;
        // After the SVG goes to standard output, nothing else is printed, so the stream holds only
        // the picture.
        if (svgOut == "-")
            return CLI_EXIT_DONE;
    }
    if (bJson)
        PrintJson(data, pInfo);
    else
        PrintText(data, pInfo);
    return CLI_EXIT_DONE;
}
} // namespace

void AddTraceCommand(CLI::App& app)
{
    struct Args
    {
        std::string file;
        std::string svg;
        bool json = false;
    };
    // The shared_ptr keeps the parsed values alive for the callback. Finish turns a nonzero code
    // into the exit status.
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("trace", "Print the trace data of an ABI or SCF file");
    cmd->add_option("FILE", args->file, "The trace file (- for standard input)")->required();
    cmd->add_flag("--json", args->json, "Print JSON");
    cmd->add_option("--svg", args->svg, "Write a chromatogram plot as SVG to this file (- for standard output)");
    cmd->callback([args]() { Finish(RunTrace(args->file, args->json, args->svg)); });
}
