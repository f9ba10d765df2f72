// Where `convert` writes: nothing given as output is ever destroyed. Links
// are written through, FIFOs, devices and standard output are written into,
// permissions stay, and a failed or interrupted write changes nothing.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Record a carries a description, "first", which the fasta outputs expected below no longer hold:
// they read ">a" alone.
const std::string kFasta = ">a first\nACGT\n>b\nGGCCAA\n";

// Reports whether dir holds an entry whose name starts with ".tesselon-"; rfind from position 0
// can only match at the start. The tests use it to check that no working folder is left beside the
// output.
bool HasPrivateFolder(const std::string& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".tesselon-", 0) == 0)
            return true;
    return false;
}

TEST(Outputs, SymbolicLinkIsWrittenThroughToItsTarget)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    fs::create_directory(dir.Path() + "/data");
    const std::string target = dir.Write("data/real.fa", "old\n");
    ::chmod(target.c_str(), 0640);
    struct Case
    {
        std::string link;
        std::string to;  // what the link holds
    };
    // The relative link is resolved from the link's own folder. The chain case points at
    // absolute.fa, so it needs the first case to have made that link already.
    const Case cases[] = {
        {dir.Path() + "/absolute.fa", target},
        {dir.Path() + "/relative.fa", "data/real.fa"},
        {dir.Path() + "/chain.fa", "absolute.fa"},  // a link to a link
    };
    for (const Case& c : cases)
    {
        fs::create_symlink(c.to, c.link);
        const CliRun run = RunCli({"convert", in, c.link, "--to", "genbank"});
        ASSERT_EQ(run.code, 0) << c.link << ": " << run.err;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        // GenBank text begins with LOCUS, so this shows the converted records reached the target
        // file while the link itself stayed a link.
        EXPECT_EQ(ReadFile(target).rfind("LOCUS", 0), 0u) << c.link;
        struct stat st{};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.link;
        EXPECT_FALSE(HasPrivateFolder(dir.Path()));
        EXPECT_FALSE(HasPrivateFolder(dir.Path() + "/data"));
        // Resets the target to its old text so the next case proves its own write; opening an
        // existing file with ofstream truncates it and keeps its mode.
        std::ofstream(target) << "old\n";
    }

    // A dangling link: its target is made.
    const std::string dangling = dir.Path() + "/dangling.fa";
    // The link holds a relative path to a file not yet made; after the run the link must still be
    // a link and data/new.fa must hold the output.
    fs::create_symlink("data/new.fa", dangling);
    ASSERT_EQ(RunCli({"convert", in, dangling, "--to", "fasta"}).code, 0);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadFile(dir.Path() + "/data/new.fa"), ">a\nACGT\n>b\nGGCCAA\n");
}

TEST(Outputs, ReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    for (const mode_t mode : {0600u, 0644u, 0755u, 0640u})
    {
        // Each pass rewrites out.fa and then sets the mode, so each of the four modes is checked
        // on a file the command replaces.
        const std::string out = dir.Write("out.fa", "old\n");
        ::chmod(out.c_str(), mode);
        ASSERT_EQ(RunCli({"convert", in, out, "--to", "fasta"}).code, 0);
        struct stat st{};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile(out), ">a\nACGT\n>b\nGGCCAA\n");
    }
}

TEST(Outputs, FifoIsWrittenIntoAndStays)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    const std::string fifo = dir.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader starts first because opening a FIFO for writing blocks until a reader has it
    // open; ReadFile returns once the writer closes its end.
    std::thread reader([&] { received = ReadFile(fifo); });
    const CliRun run = RunCli({"convert", in, fifo, "--to", "fasta"});
    reader.join();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(received, ">a\nACGT\n>b\nGGCCAA\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(HasPrivateFolder(dir.Path()));
}

TEST(Outputs, StandardOutputUnderItsNames)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    const std::string expected = ">a\nACGT\n>b\nGGCCAA\n";
    for (const std::string out : {"-", "/dev/stdout", "/dev/fd/1"})
    {
        // Standard output appends to a file that holds something already:
        // it must be added to, never truncated or replaced.
        const std::string log = dir.Write("log", "before\n");
        CliIo io;
        // The expected run.out below starts with "before\n", so the log's earlier content must
        // survive the write.
        io.stdoutAppend = log;
        const CliRun run = RunCliWith({"convert", in, out, "--to", "fasta"}, io);
        EXPECT_EQ(run.code, 0) << out << ": " << run.err;
        EXPECT_EQ(run.out, "before\n" + expected) << out;
        // The summary goes to standard error, which keeps standard output to the records alone.
        EXPECT_NE(run.err.find("wrote 2 records to "), std::string::npos) << run.err;
    }
    const CliRun run = RunCli({"convert", in, "/dev/null", "--to", "fasta"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Standard error is a file too: written into, never replaced.
    const CliRun err = RunCli({"-q", "convert", in, "/dev/stderr", "--to", "fasta"});
    EXPECT_EQ(err.code, 0);
    EXPECT_EQ(err.err, expected);
    // Writing to /dev/fd/987 fails with exit code 1, and the message carries the system's error
    // text after the path.
    const CliRun closed = RunCli({"convert", in, "/dev/fd/987", "--to", "fasta"});
    EXPECT_EQ(closed.code, 1);
    EXPECT_NE(closed.err.find("/dev/fd/987: Bad file descriptor"), std::string::npos) << closed.err;
}

TEST(Outputs, WhatCannotBeWrittenIsNamedAndLeftAlone)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    fs::create_directory(dir.Path() + "/folder");
    struct Case
    {
        std::string out;
        std::string message;
    };
    // A trailing slash marks a folder name. On an existing folder it gives the folder message, and
    // on a missing one the "names a folder" message.
    const Case cases[] = {
        {dir.Path() + "/folder", "is a folder, not a file to write"},
        {dir.Path() + "/missing/out.fa", "folder " + dir.Path() + "/missing does not exist"},
        {dir.Path() + "/folder/", "is a folder, not a file to write"},
        {dir.Path() + "/new/", "names a folder, not a file"},
    };
    for (const Case& c : cases)
    {
        const CliRun run = RunCli({"convert", in, c.out, "--to", "fasta"});
        EXPECT_EQ(run.code, 1) << c.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_directory(dir.Path() + "/folder"));
    EXPECT_TRUE(fs::is_empty(dir.Path() + "/folder"));
}

TEST(Outputs, PermissionProblemsAreNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    TempDir dir;
    const std::string in = dir.Write("in.fa", kFasta);
    fs::create_directory(dir.Path() + "/locked");
    ::chmod((dir.Path() + "/locked").c_str(), 0500);
    CliRun run = RunCli({"convert", in, dir.Path() + "/locked/out.fa", "--to", "fasta"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no permission to write in folder"), std::string::npos) << run.err;
    const std::string readOnly = dir.Write("read-only.fa", "keep\n");
    ::chmod(readOnly.c_str(), 0444);
    run = RunCli({"convert", in, readOnly, "--to", "fasta"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(ReadFile(readOnly), "keep\n");
}

// A FASTA file big enough that writing it as GenBank takes a while.
std::string BigFasta()
{
    std::string line;
    // Each record holds 60 copies of 8 bases, 480 in all. 30000 records give 14,400,000 bases,
    // enough for the signal to arrive mid-write.
    for (int i = 0; i < 60; ++i)
        line += "ACGTTGCA";
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += ">rec" + std::to_string(i) + "\n" + line + "\n";
    return text;
}

TEST(Outputs, SignalDuringWriteRemovesThePrivateFolderAndExitsWith1)
{
    TempDir dir;
    const std::string in = dir.Write("big.fa", BigFasta());
    for (const int sig : {SIGTERM, SIGINT})
    {
        const std::string out = dir.Write("out.gb", "precious\n");
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // In the child, output is silenced and execl replaces the process. _exit(127) is
            // reached only if exec fails, and it skips the test program's exit handlers.
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
            ::execl(TESSELON_CLI, TESSELON_CLI, "convert", in.c_str(), out.c_str(), "--to", "genbank",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for the writer's file to appear in the private folder.
        bool bWriting = false;
        // Polls every 20 ms for up to 120 s until a file with data appears inside a ".tesselon-"
        // folder, which shows the write is under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!bWriting && std::chrono::steady_clock::now() < deadline)
        {
            for (const auto& entry : fs::directory_iterator(dir.Path()))
                if (entry.path().filename().string().rfind(".tesselon-", 0) == 0)
                    for (const auto& file : fs::directory_iterator(entry.path()))
                        bWriting = bWriting || file.file_size() > 0;
            if (!bWriting)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int status = 0;
        // If writing never showed or the child has already ended, the signal has nothing to
        // interrupt. The child is killed and reaped, and GTEST_SKIP ends the whole test, including
        // any signal not yet tried.
        if (!bWriting || ::waitpid(pid, &status, WNOHANG) == pid)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            GTEST_SKIP() << "the write ended before it could be interrupted";
        }
        ::kill(pid, sig);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The command must catch the signal and exit on its own; death by the signal itself fails
        // here.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == 0)
            GTEST_SKIP() << "the write ended before the signal came";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "signal " << sig;
        EXPECT_FALSE(HasPrivateFolder(dir.Path())) << "signal " << sig;
        EXPECT_EQ(ReadFile(out), "precious\n");
    }
}

}  // namespace
