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
// `-q/--quiet` keeps the notes and the progress line off standard error.
// `tesselon --write-docs DIR` (not listed) writes the manual page and the bash
// completion, both made from the option definitions below.

#include "cli/CliHost.h"
#include "cli/Commands.h"
#include "cli/Docs.h"
#include "conversion/Seqio.h"
#include "platform/afx.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TESSELON_VERSION_STRING
#define TESSELON_VERSION_STRING "0"
#endif

namespace
{

bool g_bQuiet = false;

}  // namespace

bool CliQuiet()
{
    return g_bQuiet;
}

void CliError(const std::string& subject, const std::string& message)
{
    std::cout.flush();
    // On a terminal, a progress line may stand where the message goes.
    const std::string erase = ::isatty(STDERR_FILENO) ? "\r\x1b[K" : "";
    CliHost::WriteStderr(erase + "tesselon: " + CliPrintable(subject) + ": " + message + "\n");
}

void CliNote(const std::string& text)
{
    if (g_bQuiet)
        return;
    std::cout.flush();
    CliHost::WriteStderr("tesselon: " + text + "\n");
}

bool TerminalOutput()
{
    static const bool bTerminal = ::isatty(STDOUT_FILENO) == 1;
    return bTerminal;
}

std::string CliPrintable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7f)
        {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", static_cast<unsigned>(c));
            out += esc;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace
{

// --profile names a file that may be missing (it then counts as empty), but
// its folder must exist.
std::string CheckProfilePath(const std::string& path)
{
    const std::string::size_type nSlash = path.find_last_of('/');
    if (nSlash == std::string::npos || nSlash == 0)
        return {};
    const std::string folder = path.substr(0, nSlash);
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "folder " + folder + " does not exist" : "folder " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return path + " is a folder";
    return {};
}

// The first word of the command line that is not an option of `tesselon`
// itself: the subcommand's name, or "" when there is none.
std::string FirstCommandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--profile")
            ++i;
        else if (arg.empty() || arg[0] != '-')
            return arg;
    }
    return {};
}

std::string VersionText()
{
    CSeqio seqio;
    return std::string("tesselon ") + TESSELON_VERSION_STRING + " (conversion library " + seqio.GetVersionString() + ")";
}

}  // namespace

int main(int argc, char** argv)
{
    CliHost::InstallSignalHandlers();
    CLI::App app{"Reads, recognises and converts sequence files.", "tesselon"};
    app.set_version_flag("--version", VersionText());
    app.require_subcommand(1);
    app.fallthrough();
    std::string profilePath;
    app.add_option("--profile", profilePath, "Settings (INI) file to use instead of ~/.config/Tesselon/Tesselon.ini")
        ->type_name("FILE")
        ->check(CLI::Validator(CheckProfilePath, "", "profile path"));
    app.add_flag("-q,--quiet", g_bQuiet, "No notes and no progress line on standard error, only errors");
    app.footer("\nFILE arguments: - is standard input or output; gzip/BGZF input is decompressed.\n"
               "Exit codes: 0 done, 1 not written or cancelled, 2 usage error, 3 input not recognised or\n"
               "unreadable, 4 the format cannot do that. `tesselon COMMAND --help` for a command's options.");

    AddFormatsCommand(app);
    AddDetectCommand(app);
    AddReadCommand(app);
    AddConvertCommand(app);
    AddTraceCommand(app);

    // The host needs --profile, so it starts once parsing is complete and
    // before the chosen subcommand's callback runs.
    if (argc == 3 && std::string(argv[1]) == "--write-docs")
        return WriteDocs(app, argv[2]) ? CLI_EXIT_DONE : CLI_EXIT_NOT_WRITTEN;
    if (const std::string word = FirstCommandWord(argc, argv); !word.empty())
    {
        bool bKnown = false;
        for (const CLI::App* sub : app.get_subcommands({}))
            bKnown = bKnown || sub->get_name() == word;
        if (!bKnown)
        {
            CliError(word, "unknown command (tesselon --help lists the commands)");
            return CLI_EXIT_USAGE;
        }
    }

    CliHost host;
    app.parse_complete_callback([&]() { host.Start(profilePath, g_bQuiet); });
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
