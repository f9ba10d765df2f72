// `tesselon detect FILE...`: PATH<TAB>INDEX<TAB>NAME per file, in argument
// order, recognised exactly as CSeqio::Open does it (-1 Unknown when not
// recognised). A recognised format without a reader still gets its index.
// Exit 3 when any file is unrecognised, unreadable or refused. "-" reads
// standard input; gzip/BGZF files are recognised from their content.

#include "cli/Commands.h"
#include "cli/InputFile.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

int DetectOne(const std::string& path)
{
    InputFile input;
    CSeqio seqio;
    const int code = input.Open(seqio, path, false);
    const int nFormat = seqio.GetFormat();
    std::cout << (TerminalOutput() ? CliPrintable(path) : path) << '\t' << nFormat << '\t'
              << seqio.GetFormatName(nFormat) << '\n';
    return code;
}

}  // namespace

void AddDetectCommand(CLI::App& app)
{
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd = app.add_subcommand("detect", "Recognise the format of files");
    cmd->add_option("FILE", *files, "Files to recognise (- for standard input)")->required();
    cmd->callback([files]() {
        int code = CLI_EXIT_DONE;
        for (const std::string& path : *files)
            if (DetectOne(path) != CLI_EXIT_DONE)
                code = CLI_EXIT_UNREADABLE;
        std::cout.flush();
        Finish(code);
    });
}
