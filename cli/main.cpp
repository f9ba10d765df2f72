// The `tesselon` command: batch conversion, detection and record dumps on
// top of the conversion library.
//
// Set-up of a run: an application object named "Tesselon" whose profile is
// an in-memory overlay over the INI file (the user's, or the one that
// --profile names), so that options change settings for this run only; the
// headless back end, whose message boxes print as "caption: text" on
// standard error and whose progress windows draw as a one-line bar when
// standard error is a terminal; Ctrl-C as the Escape key of a running
// progress window; SOURCE_DATE_EPOCH as the clock for dates written to files.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "conversion/Seqio.h"
#include "platform/afx.h"

#include <iostream>
#include <string>
#include <unistd.h>

#ifndef TESSELON_VERSION_STRING
#define TESSELON_VERSION_STRING "0"
#endif

void CliError(const std::string& subject, const std::string& message)
{
    std::cout.flush();
    // On a terminal, a progress line may stand where the message goes.
    if (::isatty(STDERR_FILENO))
        std::cerr << "\r\x1b[K";
    std::cerr << "tesselon: " << subject << ": " << message << std::endl;
}

namespace
{

std::string VersionText()
{
    CSeqio seqio;
    return std::string("tesselon ") + TESSELON_VERSION_STRING + " (conversion library " + seqio.GetVersionString() + ")";
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Reads, recognises and converts sequence files.", "tesselon"};
    app.set_version_flag("--version", VersionText());
    app.require_subcommand(1);
    app.fallthrough();
    std::string profilePath;
    app.add_option("--profile", profilePath, "Profile (INI) file to use instead of the user's");

    AddFormatsCommand(app);
    AddDetectCommand(app);
    AddReadCommand(app);
    AddConvertCommand(app);
    AddTraceCommand(app);

    // The host needs --profile, so it starts once parsing is complete and
    // before the chosen subcommand's callback runs.
    CliHost host;
    app.parse_complete_callback([&]() { host.Start(profilePath); });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        return app.exit(e);
    }
    catch (const CLI::CallForAllHelp& e)
    {
        return app.exit(e);
    }
    catch (const CLI::CallForVersion& e)
    {
        return app.exit(e);
    }
    catch (const CLI::RuntimeError& e)
    {
        return e.get_exit_code();
    }
    catch (CUserException&)
    {
        // A message box has said why already.
        return CLI_EXIT_NOT_WRITTEN;
    }
    catch (const CLI::ParseError& e)
    {
        app.exit(e);
        return CLI_EXIT_USAGE;
    }
    catch (CFileException& e)
    {
        CliError(static_cast<const char*>(e.m_strFileName), "file error");
        return CLI_EXIT_UNREADABLE;
    }
    catch (const std::exception& e)
    {
        CliError("tesselon", e.what());
        return CLI_EXIT_NOT_WRITTEN;
    }
    if (CliHost::Interrupted())
    {
        CliError("tesselon", "cancelled");
        return CLI_EXIT_NOT_WRITTEN;
    }
    return CLI_EXIT_DONE;
}
