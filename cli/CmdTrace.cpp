// `tesselon trace FILE [--json] [--svg OUT]`: run information and traces of
// an ABI or SCF file. Not available yet: every file is refused with exit 4.

#include "cli/Commands.h"

#include <memory>
#include <string>

void AddTraceCommand(CLI::App& app)
{
    struct Args
    {
        std::string file;
        std::string svg;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("trace", "Print the trace data of an ABI or SCF file");
    cmd->add_option("FILE", args->file, "The trace file")->required();
    cmd->add_flag("--json", args->json, "Print JSON");
    cmd->add_option("--svg", args->svg, "Write a chromatogram plot as SVG");
    cmd->callback([args]() {
        CliError(args->file, "not a trace format");
        Finish(CLI_EXIT_CANNOT);
    });
}
