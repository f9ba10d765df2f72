#pragma once
// The manual page and the bash completion of `tesselon`, made from the
// command's own option definitions, so that neither can drift from what the
// command accepts. The build runs `tesselon --write-docs DIR`; both files are
// installed with the command.

#include <CLI/CLI.hpp>

#include <string>

// tesselon.1 (roff) for `app`.
std::string ManPage(const CLI::App& app);

// A bash completion script for `app` (`complete -F _tesselon tesselon`).
std::string BashCompletion(const CLI::App& app);

// Writes DIR/tesselon.1 and DIR/tesselon.bash. False after a message when
// either cannot be written.
bool WriteDocs(const CLI::App& app, const std::string& dir);
