// `tesselon convert IN OUT --to FORMAT [--line-end lf|crlf|cr]`: reads IN
// (recognised from its content) and writes its records to OUT in FORMAT.
// The processing options (cli/ProcessingOptions.h) set the export dialogs'
// settings for this run. Exit 1 when nothing was written (cancelled, or the
// writer refused), 3 when IN cannot be read, 4 when FORMAT cannot be written.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "cli/FormatArg.h"
#include "cli/InputFile.h"
#include "cli/ProcessingOptions.h"

#include <map>
#include <memory>
#include <string>

namespace
{

struct ConvertArgs
{
    std::string in;
    std::string out;
    std::string to;
    int nLineEnd = 1;  // LF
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
    if (const int code = ApplyProcessingOptions(); code != 0)
        return code;

    CPtrArray records;
    int code = CLI_EXIT_DONE;
    try
    {
        const int nRead = reader.GetSeqArray(&records);
        if (CliHost::Interrupted())
        {
            CliError(args.in, "cancelled");
            code = CLI_EXIT_NOT_WRITTEN;
        }
        else if (nRead <= 0)
        {
            CliError(args.in, "no sequences read");
            code = CLI_EXIT_UNREADABLE;
        }
        else
        {
            CSeqio writer;
            if (!writer.Open(args.out.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nFormat,
                             static_cast<unsigned>(args.nLineEnd)))
            {
                CliError(args.out, std::string(reader.GetFormatName(nFormat)) + " files cannot be written");
                code = CLI_EXIT_CANNOT;
            }
            else if (!writer.PutSeqArray(&records))
            {
                CliError(args.out, "not written");
                code = CLI_EXIT_NOT_WRITTEN;
            }
        }
    }
    catch (CUserException&)
    {
        // The library has shown its message box already.
        code = CLI_EXIT_NOT_WRITTEN;
    }
    catch (CFileException&)
    {
        CliError(args.in, "error reading the file");
        code = CLI_EXIT_UNREADABLE;
    }
    DeleteRecords(records);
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
    AddProcessingOptions(*cmd);
    cmd->callback([args]() { Finish(RunConvert(*args)); });
}
