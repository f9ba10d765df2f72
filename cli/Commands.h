#pragma once
// The subcommands of `tesselon`. Each lives in its own source file and adds
// itself to the application; main.cpp calls every Add...Command in turn.
// A subcommand reports its result by returning normally (exit 0) or through
// Finish(code), which ends the run with that exit code.

#include <CLI/CLI.hpp>

#include <string>

// Exit codes of the command.
enum CliExitCode
{
    CLI_EXIT_DONE = 0,         // done
    CLI_EXIT_NOT_WRITTEN = 1,  // not written, or cancelled
    CLI_EXIT_USAGE = 2,        // usage error
    CLI_EXIT_UNREADABLE = 3,   // input not recognised or unreadable
    CLI_EXIT_CANNOT = 4,       // the format cannot do that
};

// Ends the running subcommand with exit code `code` (nothing happens for 0).
inline void Finish(int code)
{
    if (code != CLI_EXIT_DONE)
        throw CLI::RuntimeError(code);
}

// Prints "tesselon: <subject>: <message>" on standard error (control bytes
// of the subject escaped).
void CliError(const std::string& subject, const std::string& message);

// Prints "tesselon: <text>" on standard error unless --quiet was given.
void CliNote(const std::string& text);

// True when --quiet was given.
bool CliQuiet();

// True when standard output is a terminal: texts from files are then
// printed through CliPrintable.
bool TerminalOutput();

// `text` with control bytes (below 0x20, and 0x7F) written as \xNN.
std::string CliPrintable(const std::string& text);

void AddFormatsCommand(CLI::App& app);
void AddDetectCommand(CLI::App& app);
void AddReadCommand(CLI::App& app);
void AddConvertCommand(CLI::App& app);
void AddTraceCommand(CLI::App& app);
