#pragma once
// The command's host: application object, profile, back end and signal
// handling for one run. Created once in main, started after the command line
// has been parsed and before the chosen subcommand runs.

#include <memory>
#include <string>

class CliHost
{
public:
    CliHost();
    ~CliHost();
    CliHost(const CliHost&) = delete;
    CliHost& operator=(const CliHost&) = delete;

    // Sets the run up: the profile file (empty: the user's), the back end
    // (no progress line when bQuiet), signal handling, the clock and the
    // libraries' resources.
    void Start(const std::string& profilePath, bool bQuiet = false);

    // True once Ctrl-C was pressed during the run.
    static bool Interrupted();

    // How Ctrl-C acts: as the Escape key of a running progress window (the
    // default: reading stops, the command reports the cancel), or, where no
    // progress window listens (writing), by ending the run at once. SIGTERM
    // and SIGHUP, and a second Ctrl-C, always end it at once: the temporary
    // files are removed and the exit code is 1.
    static void SetEscapeOnInterrupt(bool bEscape);

    // Writes to standard error, erasing a status line (ShowStatus) first.
    static void WriteStderr(const std::string& text);
    // A one-line status on standard error (a terminal), replaced by the next
    // one and erased by ClearStatus or by the next message.
    static void ShowStatus(const std::string& line);
    static void ClearStatus();

    // SIGINT, SIGTERM, SIGHUP and SIGPIPE; Start installs them, and main
    // before the command line is parsed.
    static void InstallSignalHandlers();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
