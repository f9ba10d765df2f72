#pragma once
// Options of `convert` that set the export dialogs' stored settings for one
// run (degap, pad/truncate, column removal, trace trimming, Sequin modifiers).

#include <CLI/CLI.hpp>

// Adds the processing options to the convert subcommand.
void AddProcessingOptions(CLI::App& convert);

// Puts the options given on the command line into the run's profile overlay,
// just before the write. Returns 0, or 2 after printing a usage message.
int ApplyProcessingOptions();
