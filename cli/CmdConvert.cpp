// `tesselon convert IN OUT --to FORMAT [--line-end lf|crlf|cr] [options]`:
// reads IN (recognised from its content) and writes its records to OUT in
// FORMAT.
//
// - The processing options (cli/ProcessingOptions.h) set the export dialogs'
//   settings for this run. For FASTA (Sequin), --organism and --modifier
//   NAME=VALUE (repeatable) answer the per-record dialog as a user would:
//   the organism typed, each modifier added through "Add modifier", then OK.
// - Standard error tells how many records were read and written, and warns
//   when a format that holds one record keeps only the first.
// - The output is written, under its own name, into a private folder beside
//   OUT and renamed into place when
//   the writer succeeds, so a cancelled or failed write leaves OUT as it was
//   (or absent). FASTA (Sequin) keeps the entries confirmed before a cancel.
// - Exit 1 when nothing was written (cancelled, or the writer refused), 3
//   when IN cannot be read, 4 when FORMAT cannot be written.

#include "cli/Commands.h"
#include "cli/FormatArg.h"
#include "cli/InputFile.h"
#include "cli/ProcessingOptions.h"
#include "conversion/formats/AddModifierDialog.h"
#include "conversion/formats/SequinDialog.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kSequinFormat = 4;

struct ConvertArgs
{
    std::string in;
    std::string out;
    std::string to;
    int nLineEnd = 1;  // LF
    std::string organism;
    bool bOrganism = false;
    std::vector<std::string> modifiers;
};

void Note(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "tesselon: %s\n", text.c_str());
}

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

// A private folder beside OUT, holding a file of OUT's own name: writers put
// the file's name into what they write (MSF's header, for one), so the
// temporary file must carry the final name. Empty when the folder cannot be
// made.
class TempOutput
{
public:
    explicit TempOutput(const std::string& out)
    {
        const std::string::size_type nSlash = out.find_last_of('/');
        const std::string dir = nSlash == std::string::npos ? std::string(".") : out.substr(0, nSlash == 0 ? 1 : nSlash);
        const std::string base = nSlash == std::string::npos ? out : out.substr(nSlash + 1);
        std::string templ = dir + "/.tesselon-XXXXXX";
        if (::mkdtemp(templ.data()) != nullptr)
        {
            m_dir = templ;
            m_path = m_dir + "/" + base;
        }
    }
    ~TempOutput()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
        if (!m_dir.empty())
            ::rmdir(m_dir.c_str());
    }
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_dir;
    std::string m_path;
};

int RunConvert(const ConvertArgs& args)
{
    const int nFormat = ParseFormatArg(args.to);
    if (nFormat < 0)
    {
        CliError(args.to, "unknown format");
        return CLI_EXIT_USAGE;
    }
    CSeqio reader;
    if (const int code = OpenForReading(reader, args.in); code != CLI_EXIT_DONE)
        return code;
    if (!reader.IsWrite(nFormat))
    {
        CliError(args.out, std::string(reader.GetFormatName(nFormat)) + " files cannot be written");
        return CLI_EXIT_CANNOT;
    }
    if ((args.bOrganism || !args.modifiers.empty()) && nFormat != kSequinFormat)
    {
        CliError("--organism/--modifier", "only FASTA (Sequin) takes them");
        return CLI_EXIT_USAGE;
    }
    if (const int code = ApplyProcessingOptions(); code != 0)
        return code;

    CPtrArray records;
    int code = CLI_EXIT_DONE;
    const TempOutput tempOutput(args.out);
    if (tempOutput.Path().empty())
    {
        CliError(args.out, "cannot create a temporary file beside it");
        return CLI_EXIT_NOT_WRITTEN;
    }
    const std::string& temp = tempOutput.Path();
    bool bKeepPartial = false;
    try
    {
        const int nRead = reader.GetSeqArray(&records);
        const int nRecords = static_cast<int>(records.GetSize());
        if (nRead <= 0 || nRecords == 0)
        {
            CliError(args.in, nRecords > 0 ? "reading cancelled" : "no sequences read");
            DeleteRecords(records);
            return nRecords > 0 ? CLI_EXIT_NOT_WRITTEN : CLI_EXIT_UNREADABLE;
        }
        Note("read " + std::to_string(nRecords) + (nRecords == 1 ? " record" : " records") + " from " + args.in +
             " (" + reader.GetFormatName(reader.GetFormat()) + ")");

        _formatInfo info{};
        reader.GetFormatInfo(nFormat, &info);
        const bool bSingle = (info.m_nFlags & FORMAT_MULTIPLE) == 0 && nFormat != kSequinFormat;
        if (bSingle && nRecords > 1)
            Note(std::string("warning: ") + reader.GetFormatName(nFormat) + " holds one record: only the first of " +
                 std::to_string(nRecords) + " is written");
        if (nFormat == kSequinFormat)
        {
            if (const int c = ScriptSequinDialogs(args, nRecords); c != CLI_EXIT_DONE)
            {
                DeleteRecords(records);
                return c;
            }
        }

        CSeqio writer;
        writer.CheckExtention(args.out.c_str());
        std::remove(temp.c_str());
        if (!writer.Open(temp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nFormat,
                         static_cast<unsigned>(args.nLineEnd)))
        {
            CliError(args.out, std::string(reader.GetFormatName(nFormat)) + " files cannot be written");
            code = CLI_EXIT_CANNOT;
        }
        else if (!writer.PutSeqArray(&records))
        {
            CliError(args.out, "not written");
            code = CLI_EXIT_NOT_WRITTEN;
            bKeepPartial = nFormat == kSequinFormat;
        }
        else
        {
            const int nWritten = bSingle ? 1 : nRecords;
            Note("wrote " + std::to_string(nWritten) + (nWritten == 1 ? " record" : " records") + " to " + args.out +
                 " (" + reader.GetFormatName(nFormat) + ")");
        }
    }
    catch (CUserException&)
    {
        // The library has shown its message box already.
        code = CLI_EXIT_NOT_WRITTEN;
    }
    catch (CFileException& e)
    {
        CliError(e.m_strFileName.IsEmpty() ? args.in : std::string(e.m_strFileName), "file error");
        code = CLI_EXIT_NOT_WRITTEN;
    }
    DeleteRecords(records);

    // Entries confirmed before a cancel stay; an empty file does not. (The
    // writer's file is closed now: its conversion object is gone.)
    struct stat st{};
    if (bKeepPartial && (::stat(temp.c_str(), &st) != 0 || st.st_size == 0))
        bKeepPartial = false;
    if (code == CLI_EXIT_DONE || bKeepPartial)
    {
        if (std::rename(temp.c_str(), args.out.c_str()) != 0)
        {
            CliError(args.out, "cannot replace the file");
            std::remove(temp.c_str());
            return CLI_EXIT_NOT_WRITTEN;
        }
        if (bKeepPartial)
            Note("the entries confirmed before the cancel are in " + args.out);
    }
    else
    {
        std::remove(temp.c_str());
    }
    return code;
}

}  // namespace

void AddConvertCommand(CLI::App& app)
{
    auto args = std::make_shared<ConvertArgs>();
    CLI::App* cmd = app.add_subcommand("convert", "Convert a sequence file into another format");
    cmd->add_option("IN", args->in, "Input file")->required();
    cmd->add_option("OUT", args->out, "Output file")->required();
    cmd->add_option("--to", args->to, "Output format: index, catalogue name or alias")->required();
    const std::map<std::string, int> lineEnds{{"crlf", 0}, {"lf", 1}, {"cr", 2}};
    cmd->add_option("--line-end", args->nLineEnd, "Line ends of the output: lf, crlf or cr")
        ->transform(CLI::CheckedTransformer(lineEnds, CLI::ignore_case))
        ->default_str("lf");
    cmd->add_option_function<std::string>(
        "--organism",
        [args](const std::string& text) {
            args->organism = text;
            args->bOrganism = true;
        },
        "FASTA (Sequin): the organism of every record");
    cmd->add_option("--modifier", args->modifiers, "FASTA (Sequin): a source modifier NAME=VALUE (repeatable)")
        ->allow_extra_args(false);
    AddProcessingOptions(*cmd);
    cmd->callback([args]() { Finish(RunConvert(*args)); });
}
