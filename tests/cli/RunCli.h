#pragma once
// Runs the built `tesselon` binary and collects its exit code and output.
#include <string>
#include <utility>
#include <vector>

struct CliRun
{
    int code = -1;
    std::string out;
    std::string err;
};

// `env` adds variables to the command's environment.
CliRun RunCli(const std::vector<std::string>& args, const std::string& stdinText = "",
              const std::vector<std::pair<std::string, std::string>>& env = {});

// How RunCliWith connects the command.
struct CliIo
{
    std::string stdinBytes;
    bool bStdinPipe = false;     // standard input is a pipe (else a file)
    std::string stdoutAppend;    // standard output appends to this file (else a fresh file)
    std::vector<std::pair<std::string, std::string>> env;
};
CliRun RunCliWith(const std::vector<std::string>& args, const CliIo& io);

// A scratch folder, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    // Writes `bytes` to Path()/name and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
