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

    // Sets the run up: the profile file (empty: the user's), the back end,
    // Ctrl-C handling, the clock and the libraries' resources.
    void Start(const std::string& profilePath);

    // True once Ctrl-C was pressed during the run.
    static bool Interrupted();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
