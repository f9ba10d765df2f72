// Ctrl-C during a long read acts as the Escape key of the progress window:
// the read stops and the command exits with 1. Standard error is a terminal
// here, so the progress line shows that the command is running before the
// signal is sent.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Builds 20000 GenBank records of 600 bases each, ten 60-base lines per record. This makes the
// read take long enough for a progress line to appear and a signal to arrive during it.
std::string BigGenBank()
{
    std::string record = "LOCUS       REC                      600 bp    DNA     linear   SYN 01-JAN-2000\n"
                         "DEFINITION  filler.\nORIGIN\n";
    for (int line = 0; line < 10; ++line)
        record += "        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n";
    record += "//\n";
    std::string text;
    text.reserve(record.size() * 20000);
    for (int i = 0; i < 20000; ++i)
        text += record;
    return text;
}

TEST(Interrupt, CtrlCCancelsARead)
{
    TempDir dir;
    const std::string path = dir.Write("big.gb", BigGenBank());

    // Opens a pseudo-terminal. The child's standard error goes to its slave side, so the command
    // sees a terminal and draws progress, and the test reads that output from the master side.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slaveName = ::ptsname(master);
    const std::string outPath = dir.Path() + "/out";

    // In the child, standard output goes to a file checked later, standard error goes to the
    // terminal, and XDG_CONFIG_HOME points to a folder that does not exist. _exit(127) is reached
    // only if execl fails.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(slave, 2);
        ::setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
        ::execl(TESSELON_CLI, TESSELON_CLI, "read", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);

    std::string seen;
    bool bSignalled = false;
    // Polls for terminal output every 100 ms for at most 120 seconds. After that the child is
    // killed and the test fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline)
    {
        bool bGone = false;
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 100) > 0)
        {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                seen.append(buf, static_cast<size_t>(n));
            else
                bGone = true;  // the terminal's other end is closed
        }
        // SIGINT is sent once, and only after the word Reading has appeared, so it lands while the
        // read is under way.
        if (!bSignalled && seen.find("Reading") != std::string::npos)
        {
            ::kill(pid, SIGINT);
            bSignalled = true;
        }
        int status = 0;
        // Once the terminal has closed, this blocks until the child exits; before that it only
        // checks whether the child has already exited.
        if (::waitpid(pid, &status, bGone ? 0 : WNOHANG) == pid)
        {
            ::close(master);
            // A child that ended before the signal means the file was read too quickly for the
            // test to prove anything.
            ASSERT_TRUE(bSignalled) << "the read ended before the progress line showed";
            ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 1);
            // The progress line is erased before the message.
            EXPECT_NE(seen.find("\r\x1b[Ktesselon: " + path + ": cancelled"), std::string::npos) << seen;
            EXPECT_EQ(ReadFile(outPath), "");  // no partial table
            return;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    FAIL() << "the command did not end; it printed: " << seen.substr(0, 500);
}

}  // namespace

namespace
{

// Runs the command with standard error on a terminal; returns what the
// terminal showed and the exit code.
std::pair<std::string, int> RunOnTerminal(const std::vector<std::string>& args, const std::string& configHome)
{
    // Returns an exit code of -1 when no pseudo-terminal can be set up or the child did not exit
    // normally.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return {"", -1};
    const std::string slaveName = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // The child discards standard output, puts standard error on the terminal and uses
        // configHome as XDG_CONFIG_HOME. Its argument list starts with the program path and ends
        // with the null that execv requires.
        const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(slave, 2);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(TESSELON_CLI)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TESSELON_CLI, argv.data());
        ::_exit(127);
    }
    std::string seen;
    int status = 0;
    // Reads while the child runs, and stops once waitpid reports that it has exited.
    for (;;)
    {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 100) > 0)
        {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                seen.append(buf, static_cast<size_t>(n));
        }
        if (::waitpid(pid, &status, WNOHANG) == pid)
            break;
    }
    // What is still buffered.
    pollfd pfd{master, POLLIN, 0};
    // Output still unread after the child exits is drained until 50 ms pass with nothing more to
    // read.
    while (::poll(&pfd, 1, 50) > 0)
    {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, static_cast<size_t>(n));
    }
    ::close(master);
    return {seen, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// 30000 records of 480 bases make the write long enough that a progress line usually appears. If
// none does, the test skips.
TEST(Progress, WritingShowsALineThatIsClearedAtTheEnd)
{
    TempDir dir;
    std::string line;
    for (int i = 0; i < 60; ++i)
        line += "ACGTTGCA";
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += ">rec" + std::to_string(i) + "\n" + line + "\n";
    const std::string in = dir.Write("big.fa", text);
    const std::string out = dir.Path() + "/big.gb";
    const auto [seen, code] = RunOnTerminal({"convert", in, out, "--to", "genbank"}, dir.Path());
    ASSERT_EQ(code, 0) << seen.substr(0, 500);
    if (seen.find("Writing ") == std::string::npos)
        GTEST_SKIP() << "the write was too quick for a progress line";
    // The progress line starts with a carriage return, so each update redraws the same line.
    EXPECT_NE(seen.find("\rWriting " + out + "  "), std::string::npos);
    // Erased before the closing message, and nothing drawn after it.
    const size_t wrote = seen.find("tesselon: wrote 30000 records");
    ASSERT_NE(wrote, std::string::npos) << seen.substr(0, 500);
    // The four bytes before the closing message are a carriage return followed by ESC [ K, which
    // erases the line.
    EXPECT_EQ(seen.substr(wrote - 4, 4), "\r\x1b[K");
    EXPECT_EQ(seen.find("Writing ", wrote), std::string::npos);

    // With -q the terminal shows nothing at all.
    const auto [quiet, quietCode] = RunOnTerminal({"-q", "convert", in, out, "--to", "fasta"}, dir.Path());
    EXPECT_EQ(quietCode, 0);
    EXPECT_EQ(quiet, "");
}

}  // namespace
