/*
 * Registers the Processing options of `convert` and later turns what the parse left in them into
 * profile writes. AddProcessingOptions binds each option to a field of the one ParsedOptions
 * object from Parsed, so it must run before CLI11 parses. ApplyProcessingOptions reads those
 * fields afterwards, writes the degap and alignment settings, and hands trimming to
 * ApplyTrimOptions. ApplyTrimOptions writes the trace settings and checks the combined values with
 * ValidateTrimSettings.
 */
#include "cli/ProcessingOptions.h"

#include "cli/Commands.h"
#include "platform/afx.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

// Each option writes the setting of its dialog into the run's profile
// overlay and switches that dialog's "Show this dialog box" off, so the
// dialog applies the setting without asking. Settings that no option names
// keep their stored values.
//
// The values parsed from the command line are kept here until the convert
// subcommand applies them: one command line per process.

namespace
{

struct ParsedOptions
{
    bool bDegap = false;
    bool bKeepGaps = false;
    bool bPad = false;
    bool bTruncate = false;
    bool bRemoveEmpty = false;
    bool bRemoveGaps = false;
    bool bRemoveOthers = false;
    bool bKeepColumns = false;
    bool bNoTrim = false;
    std::string trim5;
    std::string trim3;
};

// A function-local static built on first call, so the fields AddProcessingOptions binds are the
// same ones ApplyProcessingOptions later reads.
ParsedOptions& Parsed()
{
    static ParsedOptions options;
    return options;
}

// A whole decimal integer (sign allowed), or nothing.
std::optional<int> ParseInt(const std::string& text)
{
    int n = 0;
    const char* pEnd = text.data() + text.size();
    // std::from_chars skips no blanks and takes a leading '-' but not '+'. Example: "40x" stops at
    // 'x', so ptr is not the end and nothing is returned; "99999999999" overflows int and sets ec.
    const auto result = std::from_chars(text.data(), pEnd, n);
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd)
        return std::nullopt;
    return n;
}

// Keeps empty parts and always returns at least one: "auto::3" gives {"auto", "", "3"} and ""
// gives {""}, so parts[0] can be read without a size check.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

CString LoadText(UINT nID)
{
    CString str;
    AfxLoadString(nID, str);
    return str;
}

// The trimming dialog's validation, in its order, on the settings the run
// will use. Returns 0, or 2 after printing the dialog's message.
int ValidateTrimSettings()
{
    // These are read after ApplyTrimOptions' writes. A setting no option named keeps its stored
    // value, or the default given here when nothing is stored.
    CWinApp* pApp = AfxGetApp();
    const int nRightCutoff = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimCutoff", 300));
    const int nLeftCutoff = static_cast<int>(pApp->GetProfileInt("TraceData", "LeftTrimCutoff", 0));
    const int nWindow = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimWindow", 20));
    const int nCount = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimN", 2));
    struct Rule
    {
        bool bFails;
        UINT nIDMessage;
        const char* lpszOption;
    };
    // Every condition is computed here, but only the first failing one in this order is reported.
    // Example: --trim-5 50 with --trim-3 fixed:40 fails the third rule, 40 <= 50, and is reported
    // against --trim-3.
    const Rule rules[] = {
        {nLeftCutoff < 0, 115, "--trim-5"},
        {nRightCutoff < 0, 115, "--trim-3"},
        {nRightCutoff <= nLeftCutoff, 116, "--trim-3"},
        {nWindow < 1, 115, "--trim-3"},
        {nCount > nWindow, 111, "--trim-3"},
    };
    for (const Rule& rule : rules)
    {
        if (rule.bFails)
        {
            CliError(rule.lpszOption, std::string(LoadText(rule.nIDMessage)));
            return CLI_EXIT_USAGE;
        }
    }
    return 0;
}

int ApplyTrimOptions(const ParsedOptions& options)
{
    CWinApp* pApp = AfxGetApp();
    // --no-trim excludes both trim options at parse time, so this branch switches both ends off
    // and needs no validation.
    if (options.bNoTrim)
    {
        pApp->WriteProfileInt("TraceData", "TrimLeft", 0);
        pApp->WriteProfileInt("TraceData", "TrimRight", 0);
        pApp->WriteProfileInt("TraceData", "ShowTraceDlg", 0);
        return 0;
    }
    // With no trim option nothing is written, so the trace dialog keeps its stored settings and
    // its stored choice of showing itself.
    if (options.trim5.empty() && options.trim3.empty())
        return 0;
    // The 5' settings are written before --trim-3 is parsed, so a bad --trim-3 still returns 2
    // with them already written.
    if (!options.trim5.empty())
    {
        const std::optional<int> nCutoff = ParseInt(options.trim5);
        if (!nCutoff)
        {
            CliError("--trim-5", "expected a number of bases, got \"" + options.trim5 + "\"");
            return CLI_EXIT_USAGE;
        }
        pApp->WriteProfileInt("TraceData", "TrimLeft", 1);
        pApp->WriteProfileInt("TraceData", "LeftTrimCutoff", *nCutoff);
    }
    if (!options.trim3.empty())
    {
        const std::vector<std::string> parts = Split(options.trim3, ':');
        std::vector<std::optional<int>> numbers;
        for (size_t i = 1; i < parts.size(); ++i)
            numbers.push_back(ParseInt(parts[i]));
        // The size checks come before numbers is indexed, so a bare "fixed" or "auto:20" fails
        // without reading past the end. Example: "auto:20:2" gives window 20 and count 2.
        const bool bFixed = parts[0] == "fixed" && parts.size() == 2 && numbers[0];
        const bool bAuto = parts[0] == "auto" && parts.size() == 3 && numbers[0] && numbers[1];
        if (!bFixed && !bAuto)
        {
            CliError("--trim-3", "expected fixed:N or auto:WINDOW:COUNT, got \"" + options.trim3 + "\"");
            return CLI_EXIT_USAGE;
        }
        pApp->WriteProfileInt("TraceData", "TrimRight", 1);
        if (bFixed)
        {
            // Type 1 is the fixed cut and 0 the automatic search; TrimTrace tests nRightType == 1
            // the same way.
            pApp->WriteProfileInt("TraceData", "RightTrimType", 1);
            pApp->WriteProfileInt("TraceData", "RightTrimCutoff", *numbers[0]);
        }
        else
        {
            pApp->WriteProfileInt("TraceData", "RightTrimType", 0);
            pApp->WriteProfileInt("TraceData", "RightTrimWindow", *numbers[0]);
            pApp->WriteProfileInt("TraceData", "RightTrimN", *numbers[1]);
        }
    }
    pApp->WriteProfileInt("TraceData", "ShowTraceDlg", 0);
    // Validation also covers values this run did not set, since a new 5' cutoff can clash with a
    // stored 3' cutoff.
    return ValidateTrimSettings();
}

}  // namespace

void AddProcessingOptions(CLI::App& convert)
{
    ParsedOptions& options = Parsed();
    const char* group = "Processing";
    CLI::Option* pDegap =
        convert.add_flag("--degap", options.bDegap, "Remove gap characters (plain sequence formats)")->group(group);
    convert.add_flag("--keep-gaps", options.bKeepGaps, "Leave gap characters alone")->group(group)->excludes(pDegap);
    CLI::Option* pPad =
        convert.add_flag("--pad", options.bPad, "Pad alignment rows with '-' to the longest row")->group(group);
    convert.add_flag("--truncate", options.bTruncate, "Cut alignment rows to the shortest row")
        ->group(group)
        ->excludes(pPad);
    convert.add_flag("--remove-empty-columns", options.bRemoveEmpty, "Remove alignment columns holding only gaps")
        ->group(group);
    convert.add_flag("--remove-gap-columns", options.bRemoveGaps, "Remove alignment columns holding any gap")
        ->group(group);
    convert
        .add_flag("--remove-non-nucleotide-columns", options.bRemoveOthers,
                  "Remove alignment columns holding characters other than A, C, G, T, U and gaps")
        ->group(group);
    // Excluding the three removal flags means the clears in ApplyProcessingOptions are never set
    // back to 1 in the same run.
    convert
        .add_flag("--keep-columns", options.bKeepColumns,
                  "Remove no alignment columns, whatever the stored settings say")
        ->group(group)
        ->excludes("--remove-empty-columns")
        ->excludes("--remove-gap-columns")
        ->excludes("--remove-non-nucleotide-columns");
    CLI::Option* pTrim5 =
        convert.add_option("--trim-5", options.trim5, "Cut N bases from the 5' end of trace-derived sequences")
            ->type_name("N")
            ->group(group);
    convert
        .add_option("--trim-3", options.trim3,
                    "Cut the 3' end of trace-derived sequences (before the 5' cut; sequences of 30 bases or "
                    "fewer stay whole): fixed:N keeps the first N bases of the called sequence; auto:WINDOW:COUNT "
                    "searches from base 31 on and cuts from the first N that opens a window of WINDOW bases holding "
                    "at least COUNT N's")
        ->type_name("fixed:N|auto:WINDOW:COUNT")
        ->group(group);
    convert.add_flag("--no-trim", options.bNoTrim, "Trim no trace-derived sequence, whatever the stored settings say")
        ->group(group)
        ->excludes(pTrim5)
        ->excludes("--trim-3");
}

// Writes only the sections whose options were given; the degap and alignment writes are already
// made when the trim step then fails and 2 is returned.
int ApplyProcessingOptions()
{
    const ParsedOptions& options = Parsed();
    CWinApp* pApp = AfxGetApp();

    if (options.bDegap || options.bKeepGaps)
    {
        // The two flags exclude each other, so at most one is set; DegapOpt 1 keeps gaps and 0
        // removes them.
        pApp->WriteProfileInt("Degap", "DegapOpt", options.bKeepGaps ? 1 : 0);
        pApp->WriteProfileInt("Degap", "ShowDegapDlg", 0);
    }

    const bool bAlignment = options.bPad || options.bTruncate || options.bRemoveEmpty || options.bRemoveGaps ||
                            options.bRemoveOthers || options.bKeepColumns;
    if (options.bKeepColumns)
    {
        pApp->WriteProfileInt("Alignments", "RemEmpty", 0);
        pApp->WriteProfileInt("Alignments", "RemGaps", 0);
        pApp->WriteProfileInt("Alignments", "RemOthers", 0);
    }
    // SizeOpt 1 pads to the longest row and 0 truncates to the shortest.
    if (options.bPad || options.bTruncate)
        pApp->WriteProfileInt("Alignments", "SizeOpt", options.bPad ? 1 : 0);
    if (options.bRemoveEmpty)
        pApp->WriteProfileInt("Alignments", "RemEmpty", 1);
    if (options.bRemoveGaps)
        pApp->WriteProfileInt("Alignments", "RemGaps", 1);
    if (options.bRemoveOthers)
        pApp->WriteProfileInt("Alignments", "RemOthers", 1);
    // The dialog is switched off whenever any alignment option was given, so it applies the mix of
    // given and stored values without asking.
    if (bAlignment)
        pApp->WriteProfileInt("Alignments", "ShowAlignDlg", 0);

    return ApplyTrimOptions(options);
}
