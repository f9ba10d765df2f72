/*
 * Runs the built command as a child process and returns its exit status together with everything
 * it wrote to standard output and standard error. RunCliWith creates a TempDir that holds the
 * standard input file, the standard error file and, unless an append path is given, the standard
 * output file. The child points descriptors 0 to 2 at these before exec. The parent feeds the pipe
 * when there is one, waits for the child, and reads both output files back before the TempDir is
 * removed on return. RunCli is the shorthand for file-backed input.
 */
#include "RunCli.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so it is handed the string's own writable
    // buffer and the result is read back from the same string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tesselon-cli-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = m_path + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

CliRun RunCli(const std::vector<std::string>& args, const std::string& stdinText,
              const std::vector<std::pair<std::string, std::string>>& env)
{
    CliIo io;
    io.stdinBytes = stdinText;
    io.env = env;
    return RunCliWith(args, io);
}

CliRun RunCliWith(const std::vector<std::string>& args, const CliIo& cliIo)
{
    TempDir io;
    const std::string outPath = cliIo.stdoutAppend.empty() ? io.Path() + "/out" : cliIo.stdoutAppend;
    const std::string errPath = io.Path() + "/err";
    // In pipe mode this file is still created but left empty, because the bytes travel through the
    // pipe instead.
    const std::string inPath = io.Write("in", cliIo.bStdinPipe ? std::string() : cliIo.stdinBytes);
    const auto& env = cliIo.env;
    int pipeFds[2] = {-1, -1};
    if (cliIo.bStdinPipe && ::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");

    // The argument vector is built before fork, so the child only reads memory that already
    // exists; cargv points into argv's strings, which must stay unchanged until execv.
    std::vector<std::string> argv{TESSELON_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        int in = pipeFds[0];
        // The child closes its copy of the write end so that the command sees end of input once
        // the parent closes its own copy.
        if (cliIo.bStdinPipe)
            ::close(pipeFds[1]);
        else
            in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(),
                               O_WRONLY | O_CREAT | (cliIo.stdoutAppend.empty() ? O_TRUNC : O_APPEND), 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The user's own settings must not leak into the tests.
        ::setenv("XDG_CONFIG_HOME", io.Path().c_str(), 1);
        // These are applied after XDG_CONFIG_HOME, so a test can override that setting too.
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    if (cliIo.bStdinPipe)
    {
        ::close(pipeFds[0]);
        ::signal(SIGPIPE, SIG_IGN);  // the command may stop reading early
        const char* p = cliIo.stdinBytes.data();
        size_t n = cliIo.stdinBytes.size();
        // write may accept fewer bytes than asked, hence the loop; it stops on an error such as
        // EPIPE when the command closed its input early.
        while (n > 0)
        {
            const ssize_t w = ::write(pipeFds[1], p, n);
            if (w <= 0)
                break;
            p += w;
            n -= static_cast<size_t>(w);
        }
        ::close(pipeFds[1]);
    }
    CliRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is reported as 128 plus the signal number, the way shells report it; a
    // failed execv shows up as 127 from the child's _exit.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Both files are read before the TempDir is destroyed at return, which deletes them (an append
    // target outside it stays).
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}
