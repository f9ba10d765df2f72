// `tesselon convert IN OUT --to FORMAT [--from FORMAT] [--line-end lf|crlf|cr]
// [options]` reads IN (recognised from its content, or read as --from says)
// and writes its records to OUT in FORMAT. `tesselon convert --to FORMAT -O
// DIR IN...` converts every IN into DIR, each output named after its input
// with the format's extension (protein or nucleotide, after the records);
// a failed input is reported and the others go on.
//
// - "-" as IN reads standard input, "-" as OUT writes standard output;
//   gzip/BGZF input is decompressed (cli/InputFile.h).
// - The processing options (cli/ProcessingOptions.h) set the export dialogs'
//   settings for this run. For FASTA (Sequin), --organism and --modifier
//   NAME=VALUE (repeatable) answer the per-record dialog as a user would:
//   the organism typed, each modifier added through "Add modifier", then OK.
// - Standard error tells how many records were read and written, warns when a
//   format that holds one record keeps only the first, and notes what the
//   settings changed (cli/WriteNotes.h); --quiet keeps all that back. On a
//   terminal a progress line shows while the file is written.
// - The output appears whole or not at all, and nothing that is not a regular
//   file is ever replaced (cli/OutputFile.h). FASTA (Sequin) keeps the
//   entries confirmed before a cancel.
// - Exit 1 when nothing was written (cancelled, or the writer refused), 3
//   when IN cannot be read, 4 when FORMAT cannot be written; a batch exits
//   with the code of its first failed input.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "cli/FormatArg.h"
#include "cli/InputFile.h"
#include "cli/OutputFile.h"
#include "cli/ProcessingOptions.h"
#include "cli/WriteNotes.h"
#include "conversion/formats/AddModifierDialog.h"
#include "conversion/formats/SequinDialog.h"
#include "conversion/processing/AlignmentProcessingDialog.h"
#include "conversion/processing/DegapDialog.h"
#include "conversion/traces/TraceProcessingDialog.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kSequinFormat = 4;

struct ConvertArgs
{
    std::vector<std::string> paths;  // IN OUT, or the inputs of a batch
    std::string outDir;
    std::string to;
    std::string from;
    int nLineEnd = 1;  // LF
    std::string organism;
    bool bOrganism = false;
    std::vector<std::string> modifiers;
};

struct Target
{
    int nFormat = -1;
    int nFrom = -1;
    std::string formatName;
};

// Queues, for every record, the answers a user gives the Sequin FASTA dialog.
int ScriptSequinDialogs(const ConvertArgs& args, int nRecords)
{
    if (!args.bOrganism && args.modifiers.empty())
        return CLI_EXIT_DONE;
    HeadlessBackend* pBackend = dynamic_cast<HeadlessBackend*>(AfxGetBackend());
    if (pBackend == nullptr)
        return CLI_EXIT_DONE;
    std::vector<std::pair<std::string, std::string>> modifiers;
    for (const std::string& m : args.modifiers)
    {
        const size_t eq = m.find('=');
        if (eq == std::string::npos || eq == 0)
        {
            CliError("--modifier", "expected NAME=VALUE, got \"" + m + "\"");
            return CLI_EXIT_USAGE;
        }
        modifiers.emplace_back(m.substr(0, eq), m.substr(eq + 1));
    }
    for (int i = 0; i < nRecords; ++i)
    {
        DialogScript script;
        if (args.bOrganism)
            script.push_back(Dlg::SetText(SequinDialog::IDC_ORGANISM, args.organism.c_str()));
        for (const auto& [name, value] : modifiers)
        {
            script.push_back(Dlg::Click(SequinDialog::IDC_ADD));
            pBackend->ScriptDialog(AddModifierDialog::IDD,
                                   {Dlg::SetText(AddModifierDialog::IDC_MODIFIER, name.c_str()),
                                    Dlg::SetText(AddModifierDialog::IDC_TEXT, value.c_str()), Dlg::OK()});
        }
        script.push_back(Dlg::OK());
        pBackend->ScriptDialog(SequinDialog::IDD, std::move(script));
    }
    return CLI_EXIT_DONE;
}

std::string HumanSize(long long n)
{
    char text[32];
    if (n < 1024 * 1024)
        std::snprintf(text, sizeof text, "%lld kB", n / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(n) / (1024.0 * 1024.0));
    return text;
}

// The progress line while a writer runs: the writers report no progress of
// their own, so a thread watches the file grow. Only on a terminal, and
// only for writes that take more than half a second.
class WriteProgress
{
public:
    WriteProgress(std::string path, std::string label) : m_path(std::move(path)), m_label(std::move(label))
    {
        if (CliQuiet() || ::isatty(STDERR_FILENO) != 1)
            return;
        m_thread = std::thread([this] { Run(); });
    }
    ~WriteProgress() { Stop(); }
    WriteProgress(const WriteProgress&) = delete;
    WriteProgress& operator=(const WriteProgress&) = delete;

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        CliHost::ClearStatus();
    }

private:
    void Run()
    {
        const auto start = std::chrono::steady_clock::now();
        std::string shown;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_bStop; }))
        {
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
                continue;
            // Before the file exists the writer prepares the records (gaps,
            // alignment, names).
            struct stat st{};
            const std::string line =
                ::stat(m_path.c_str(), &st) == 0
                    ? "Writing " + CliPrintable(m_label) + "  " + HumanSize(static_cast<long long>(st.st_size))
                    : "Preparing " + CliPrintable(m_label);
            if (line != shown)
                CliHost::ShowStatus(line);
            shown = line;
        }
    }

    std::string m_path;
    std::string m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::thread m_thread;
};

// The facts of the write for the notes, from the dialogs it ran and the
// settings in force.
WriteFacts CollectFacts(const Target& target)
{
    WriteFacts facts;
    if (const auto* pBackend = dynamic_cast<HeadlessBackend*>(AfxGetBackend()))
    {
        for (const HeadlessBackend::DialogRecord& d : pBackend->Dialogs())
        {
            if (d.nID == DegapDialog::IDD && d.nResult == IDOK)
                facts.bDegapRan = true;
            if (d.nID == AlignmentProcessingDialog::IDD && d.nResult == IDOK)
                facts.bAlignRan = true;
            if (d.nID == TraceProcessingDialog::IDD && d.nResult == IDOK)
                facts.bTrimRan = true;
        }
    }
    CWinApp* pApp = AfxGetApp();
    facts.nDegapOpt = static_cast<int>(pApp->GetProfileInt("Degap", "DegapOpt", 0));
    facts.nSizeOpt = static_cast<int>(pApp->GetProfileInt("Alignments", "SizeOpt", 1));
    facts.bRemEmpty = pApp->GetProfileInt("Alignments", "RemEmpty", 0) != 0;
    facts.bRemGaps = pApp->GetProfileInt("Alignments", "RemGaps", 0) != 0;
    facts.bRemOthers = pApp->GetProfileInt("Alignments", "RemOthers", 0) != 0;
    facts.trim.bLeft = pApp->GetProfileInt("TraceData", "TrimLeft", 0) != 0;
    facts.trim.nLeftCutoff = static_cast<int>(pApp->GetProfileInt("TraceData", "LeftTrimCutoff", 0));
    facts.trim.bRight = pApp->GetProfileInt("TraceData", "TrimRight", 0) != 0;
    facts.trim.nRightType = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimType", 0));
    facts.trim.nRightCutoff = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimCutoff", 300));
    facts.trim.nWindow = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimWindow", 20));
    facts.trim.nCount = static_cast<int>(pApp->GetProfileInt("TraceData", "RightTrimN", 2));
    const NameRule rule = NameRuleOf(target.nFormat);
    facts.nNameLimit = rule.nLimit;
    facts.bUniqueNames = rule.bUnique;
    facts.formatName = target.formatName;
    return facts;
}

void ClearDialogRecords()
{
    if (auto* pBackend = dynamic_cast<HeadlessBackend*>(AfxGetBackend()))
        pBackend->ClearRecords();
}

std::string Records(int n)
{
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// DIR/NAME.EXT for an input named NAME[.OLD].
std::string BatchOutputPath(const std::string& dir, const std::string& base, CSeqio& seqio, int nFormat,
                            const CPtrArray& records)
{
    bool bProtein = records.GetSize() > 0;
    for (int i = 0; i < static_cast<int>(records.GetSize()) && bProtein; ++i)
        bProtein = static_cast<const CSequence*>(records[i])->m_nType == SEQTYPE_PROTEIN;
    std::string stem = base;
    if (const std::string::size_type nDot = stem.find_last_of('.'); nDot != std::string::npos && nDot > 0)
        stem.resize(nDot);
    return (dir.empty() || dir.back() == '/' ? dir : dir + "/") + stem + "." + seqio.GetFormatExt(nFormat, bProtein);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa{}, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Converts one input. `out` is the output, or empty in a batch, where the
// output is made from `outDir` and the input's name; `pUsed` lists a batch's
// outputs so far.
int ConvertOne(const ConvertArgs& args, const Target& target, const std::string& in, const std::string& out,
               std::set<std::string>* pUsed)
{
    InputFile input;
    CSeqio reader;
    if (const int code = input.Open(reader, in, true, target.nFrom); code != CLI_EXIT_DONE)
        return code;

    CPtrArray records;
    struct Cleanup
    {
        CPtrArray& records;
        ~Cleanup() { DeleteRecords(records); }
    } cleanup{records};

    int nRead = 0;
    try
    {
        nRead = reader.GetSeqArray(&records);
    }
    catch (CUserException&)
    {
        // The reader has shown its message box already.
        return CLI_EXIT_UNREADABLE;
    }
    catch (CFileException&)
    {
        CliError(in, "error reading the file");
        return CLI_EXIT_UNREADABLE;
    }
    const int nRecords = static_cast<int>(records.GetSize());
    if (CliHost::Interrupted() || (nRead <= 0 && nRecords > 0))
    {
        CliError(in, "reading cancelled");
        return CLI_EXIT_NOT_WRITTEN;
    }
    if (nRecords == 0)
    {
        CliError(in, "no sequences read");
        return CLI_EXIT_UNREADABLE;
    }
    CliNote("read " + Records(nRecords) + " from " + (in == "-" ? std::string("standard input") : CliPrintable(in)) +
            " (" + reader.GetFormatName(reader.GetFormat()) + ")");

    std::string outPath = out;
    if (outPath.empty())
    {
        outPath = BatchOutputPath(args.outDir, input.BaseName(), reader, target.nFormat, records);
        if (!pUsed->insert(outPath).second)
        {
            CliError(in, "its output " + outPath + " is the output of an earlier input; not written");
            return CLI_EXIT_NOT_WRITTEN;
        }
        if (in != "-" && SameFile(in, outPath))
        {
            CliError(in, "its output " + outPath + " is the input itself; not written");
            return CLI_EXIT_NOT_WRITTEN;
        }
    }

    OutputFile output;
    if (const int code = output.Prepare(outPath); code != CLI_EXIT_DONE)
        return code;

    _formatInfo info{};
    reader.GetFormatInfo(target.nFormat, &info);
    const bool bSingle = (info.m_nFlags & FORMAT_MULTIPLE) == 0 && target.nFormat != kSequinFormat;
    if (bSingle && nRecords > 1)
        CliNote(std::string("warning: ") + target.formatName + " holds one record: only the first of " +
                std::to_string(nRecords) + " is written");
    if (target.nFormat == kSequinFormat)
        if (const int c = ScriptSequinDialogs(args, nRecords); c != CLI_EXIT_DONE)
            return c;

    int code = CLI_EXIT_DONE;
    bool bKeepPartial = false;
    ClearDialogRecords();
    // No progress window listens while the writer runs or the file is put
    // in place (a FIFO may wait for its reader): Ctrl-C ends the run at
    // once, and the private folder goes with it.
    CliHost::SetEscapeOnInterrupt(false);
    struct EscapeAgain
    {
        ~EscapeAgain() { CliHost::SetEscapeOnInterrupt(true); }
    } escapeAgain;
    try
    {
        WriteProgress progress(output.WritePath(), outPath == "-" ? std::string("standard output") : outPath);
        CSeqio writer;
        writer.CheckExtention(outPath.c_str());
        if (!writer.Open(output.WritePath().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
                         target.nFormat, static_cast<unsigned>(args.nLineEnd)))
        {
            CliError(outPath, target.formatName + " files cannot be written");
            code = CLI_EXIT_CANNOT;
        }
        else if (!writer.PutSeqArray(&records))
        {
            progress.Stop();
            CliError(outPath, "not written");
            code = CLI_EXIT_NOT_WRITTEN;
            bKeepPartial = target.nFormat == kSequinFormat;
        }
    }
    catch (CUserException&)
    {
        // The library has shown its message box already.
        code = CLI_EXIT_NOT_WRITTEN;
    }
    catch (CFileException& e)
    {
        CliError(e.m_strFileName.IsEmpty() ? outPath : std::string(e.m_strFileName), "file error");
        code = CLI_EXIT_NOT_WRITTEN;
    }

    // Entries confirmed before a cancel stay; an empty file does not. (The
    // writer's file is closed now: its conversion object is gone.)
    struct stat st{};
    if (bKeepPartial && (::stat(output.WritePath().c_str(), &st) != 0 || st.st_size == 0))
        bKeepPartial = false;
    if (code != CLI_EXIT_DONE && !bKeepPartial)
    {
        output.Discard();
        return code;
    }
    if (code == CLI_EXIT_DONE)
    {
        std::vector<const CSequence*> written;
        for (int i = 0; i < (bSingle ? 1 : nRecords); ++i)
            written.push_back(static_cast<const CSequence*>(records[i]));
        for (const std::string& note : WriteNotes(written, CollectFacts(target)))
            CliNote("note: " + note);
    }
    if (const int c = output.Commit(); c != CLI_EXIT_DONE)
        return c;
    if (bKeepPartial)
    {
        CliNote("the entries confirmed before the cancel are in " + CliPrintable(outPath));
        return code;
    }
    const int nWritten = bSingle ? 1 : nRecords;
    CliNote("wrote " + Records(nWritten) + " to " + (outPath == "-" ? std::string("standard output") : CliPrintable(outPath)) +
            " (" + target.formatName + ")");
    return CLI_EXIT_DONE;
}

int ParseFormatOption(const std::string& option, const std::string& text, int& nFormat)
{
    nFormat = ParseFormatArg(text);
    if (nFormat < 0)
    {
        CliError(text, "unknown format for " + option + " (tesselon formats lists them)");
        return CLI_EXIT_USAGE;
    }
    return CLI_EXIT_DONE;
}

int RunConvert(const ConvertArgs& args)
{
    const bool bBatch = !args.outDir.empty();
    if (!bBatch && args.paths.size() != 2)
    {
        CliError("convert", args.paths.size() < 2 ? "needs IN and OUT (or -O DIR and one or more IN)"
                                                  : "takes one IN and one OUT; -O DIR converts several inputs");
        return CLI_EXIT_USAGE;
    }
    if (bBatch && args.paths.empty())
    {
        CliError("convert", "-O DIR needs one or more inputs");
        return CLI_EXIT_USAGE;
    }
    Target target;
    if (const int code = ParseFormatOption("--to", args.to, target.nFormat); code != CLI_EXIT_DONE)
        return code;
    if (!args.from.empty())
        if (const int code = ParseFormatOption("--from", args.from, target.nFrom);
            code != CLI_EXIT_DONE)
            return code;
    CSeqio catalogue;
    target.formatName = catalogue.GetFormatName(target.nFormat);
    if (!catalogue.IsWrite(target.nFormat))
    {
        CliError(bBatch ? std::string("--to") : args.paths[1], target.formatName + " files cannot be written");
        return CLI_EXIT_CANNOT;
    }
    if (target.nFrom >= 0 && !catalogue.IsRead(target.nFrom))
    {
        CliError("--from", std::string(catalogue.GetFormatName(target.nFrom)) + " files cannot be read");
        return CLI_EXIT_CANNOT;
    }
    if ((args.bOrganism || !args.modifiers.empty()) && target.nFormat != kSequinFormat)
    {
        CliError("--organism/--modifier", "only FASTA (Sequin) takes them");
        return CLI_EXIT_USAGE;
    }
    if (const int code = ApplyProcessingOptions(); code != 0)
        return code;

    if (!bBatch)
        return ConvertOne(args, target, args.paths[0], args.paths[1], nullptr);

    struct stat st{};
    if (::stat(args.outDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        CliError(args.outDir, "no such folder (make it first)");
        return CLI_EXIT_NOT_WRITTEN;
    }
    std::set<std::string> used;
    int code = CLI_EXIT_DONE;
    int nFailed = 0;
    for (const std::string& in : args.paths)
    {
        const int c = ConvertOne(args, target, in, {}, &used);
        if (c != CLI_EXIT_DONE)
        {
            ++nFailed;
            if (code == CLI_EXIT_DONE)
                code = c;
        }
        if (CliHost::Interrupted())
            break;
    }
    if (nFailed > 0 && args.paths.size() > 1)
        CliError("convert", std::to_string(nFailed) + " of " + std::to_string(args.paths.size()) +
                                " inputs not converted");
    return code;
}

}  // namespace

void AddConvertCommand(CLI::App& app)
{
    auto args = std::make_shared<ConvertArgs>();
    CLI::App* cmd = app.add_subcommand("convert", "Convert sequence files into another format");
    cmd->add_option("IN OUT", args->paths,
                    "Input and output file (- for standard input/output); with -O, the input files")
        ->type_name("FILE")
        ->required();
    cmd->add_option("--to", args->to, "Output format: index, catalogue name or alias (tesselon formats)")
        ->type_name("FORMAT")
        ->required();
    cmd->add_option("--from", args->from, "Read the input as this format instead of recognising it")
        ->type_name("FORMAT");
    cmd->add_option("-O,--output-dir", args->outDir,
                    "Write one output per input into this folder, named after the input with the format's "
                    "extension")
        ->type_name("DIR");
    const std::map<std::string, int> lineEnds{{"crlf", 0}, {"lf", 1}, {"cr", 2}};
    cmd->add_option("--line-end", args->nLineEnd, "Line ends of the output (default lf)")
        ->transform(CLI::CheckedTransformer(lineEnds, CLI::ignore_case).description(""))
        ->type_name("lf|crlf|cr");
    cmd->add_option_function<std::string>(
        "--organism",
        [args](const std::string& text) {
            args->organism = text;
            args->bOrganism = true;
        },
        "FASTA (Sequin): the organism of every record")
        ->type_name("TEXT");
    cmd->add_option("--modifier", args->modifiers, "FASTA (Sequin): a source modifier NAME=VALUE (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    AddProcessingOptions(*cmd);
    cmd->footer("\nExamples:\n"
                "  tesselon convert in.gb out.fasta --to fasta\n"
                "  tesselon convert in.gb.gz - --to fasta | head\n"
                "  tesselon convert kalign.aln out.phy --from clustal --to phylip --truncate\n"
                "  tesselon convert --to fasta -O fasta/ genbank/*.gb");
    cmd->callback([args]() { Finish(RunConvert(*args)); });
}
