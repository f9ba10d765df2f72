// Ctrl-C during a long read acts as the Escape key of the progress window:
// the read stops and the command exits with 1. Standard error is a terminal
// here, so the progress line shows that the command is running before the
// signal is sent.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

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

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slaveName = ::ptsname(master);
    const std::string outPath = dir.Path() + "/out";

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
        if (!bSignalled && seen.find("Reading") != std::string::npos)
        {
            ::kill(pid, SIGINT);
            bSignalled = true;
        }
        int status = 0;
        if (::waitpid(pid, &status, bGone ? 0 : WNOHANG) == pid)
        {
            ::close(master);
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
