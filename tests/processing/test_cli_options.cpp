// The processing options of `tesselon convert`, run through the built
// command with a profile file of the test's own.
#include "ProcessingTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion/Seqio.h"
#include "conversion/traces/TraceProcessingDialog.h"

namespace
{
namespace fs = std::filesystem;

// Runs the built command-line program in a child process inside a fresh temporary directory, then
// reads what it wrote back with the library's own sequence reader. SetUp creates the directory and
// names a profile file in it. Each case rewrites that file with Write before calling Convert.
// Convert forks, sends the child's standard error to a file and its standard output to /dev/null,
// runs the program, waits for it and keeps the captured error text in m_err. TearDown runs the
// base class's teardown first and then deletes the directory.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CliOptionsTest : public ProcessingTest
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable
        // buffer; dir.data() provides one, and on success dir holds the created path.
        std::string dir = (fs::temp_directory_path() / "tesselon-proc-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        // The profile is only named here; every test writes it before its first Convert, so the
        // program never sees a profile left over from another run.
        m_profile = (m_dir / "profile.ini").string();
    }
    void TearDown() override
    {
        // remove_all is given an error_code, so a directory that cannot be deleted does not throw
        // out of teardown.
        ProcessingTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned; an existing file of that name is overwritten.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return (m_dir / name).string();
    }
    // Runs `tesselon --profile <own> convert IN OUT --to FORMAT args...`;
    // returns the exit code and keeps standard error.
    int Convert(const std::string& in, const std::string& out, const char* lpszFormat,
                const std::vector<std::string>& args)
    {
        // The caller's options come after the format, so they are parsed after the convert
        // subcommand and its operands.
        std::vector<std::string> argv = {TESSELON_CLI, "--profile", m_profile, "convert", in, out, "--to", lpszFormat};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path errPath = m_dir / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0)
        {
            // execv needs a null-terminated array of mutable char pointers; these point into
            // argv's strings, which live until exec replaces the child.
            std::vector<char*> cargs;
            for (auto& a : argv)
                cargs.push_back(a.data());
            cargs.push_back(nullptr);
            // If either stream cannot be redirected, the child exits with 127 without running the
            // program, the same code as a failed execv, so the test sees a nonzero exit.
            if (!freopen(errPath.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
                _exit(127);
            // _exit rather than exit keeps the child from running atexit handlers or flushing
            // stdio buffers copied from the parent.
            execv(cargs[0], cargs.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The error file is read only after waitpid, so the child has finished writing it.
        m_err = ReadAll(errPath);
        // A child killed by a signal reports -1, which no case expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The sequence texts of a file, as the library reads them.
    static std::vector<std::string> ReadTexts(const std::string& path)
    {
        std::vector<std::string> texts;
        CSeqio seqio;
        // An unreadable file gives an empty list, so callers' size assertions fail instead of
        // indexing into nothing.
        if (!seqio.Open(path.c_str(), 0, -1, 0))
            return texts;
        RecordList recs;
        seqio.GetSeqArray(&recs.arr);
        return recs.Texts();
    }

    fs::path m_dir;
    std::string m_profile;
    std::string m_err;
};

TEST_F(CliOptionsTest, DegapOptionsAndTheStoredProfile)
{
    // Record a holds a hyphen, dots and an asterisk and is the one checked; b makes the two-record
    // count meaningful.
    const std::string in = Write("gaps.fa", ">a\nAC-GT..A*\n>b\nGGCC\n");
    const std::string out = (m_dir / "out.fa").string();
    struct Case
    {
        std::string profile;
        std::vector<std::string> args;
        std::string first;
    };
    // first is the expected text of record a. The fourth case shows that a stored DegapOpt of 1
    // with the dialog off keeps the gaps, and the third that --keep-gaps wins over a stored 0.
    const Case cases[] = {
        {"", {"--degap"}, "ACGTA"},
        {"", {"--keep-gaps"}, "AC-GT..A*"},
        {"[Degap]\nDegapOpt=0\nShowDegapDlg=1\n", {"--keep-gaps"}, "AC-GT..A*"},
        // Without an option the stored settings apply.
        {"[Degap]\nDegapOpt=1\nShowDegapDlg=0\n", {}, "AC-GT..A*"},
    };
    for (const Case& c : cases)
    {
        // Writing an empty string leaves the profile empty, so the first two cases run with no
        // stored settings.
        Write("profile.ini", c.profile);
        EXPECT_EQ(Convert(in, out, "fasta", c.args), 0) << m_err;
        const auto texts = ReadTexts(out);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.first) << c.profile;
        // The options change the settings for the run only.
        EXPECT_EQ(ReadAll(m_profile), c.profile);
    }
    // The two opposite options together are a usage error, exit code 2.
    EXPECT_EQ(Convert(in, out, "fasta", {"--degap", "--keep-gaps"}), 2);
}

TEST_F(CliOptionsTest, AlignmentOptions)
{
    // The records are 7, 7 and 5 long. --pad fills c with two gaps, while --truncate cuts a and b
    // to 5. Column 2 holds gaps and column 5 holds N, so those are the columns removed.
    const std::string in = Write("aln.fa", ">a\nAC-GTNA\n>b\nACGGTAA\n>c\nAC.GT\n");
    const std::string out = (m_dir / "out.aln").string();
    struct Case
    {
        std::vector<std::string> args;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"--pad"}, {"AC-GTNA", "ACGGTAA", "AC.GT--"}},
        {{"--truncate"}, {"AC-GT", "ACGGT", "AC.GT"}},
        {{"--truncate", "--remove-gap-columns"}, {"ACGT", "ACGT", "ACGT"}},
        {{"--pad", "--remove-non-nucleotide-columns"}, {"AC-GTA", "ACGGTA", "AC.GT-"}},
        {{"--truncate", "--remove-empty-columns"}, {"AC-GT", "ACGGT", "AC.GT"}},
    };
    for (const Case& c : cases)
    {
        Write("profile.ini", "");
        EXPECT_EQ(Convert(in, out, "clustal", c.args), 0) << m_err;
        std::vector<std::string> texts = ReadTexts(out);
        // Dots become hyphens on both sides, so the result does not depend on which gap character
        // the Clustal output carries.
        for (auto& t : texts)
            for (char& ch : t)
                ch = ch == '.' ? '-' : ch;
        std::vector<std::string> expected = c.texts;
        for (auto& t : expected)
            for (char& ch : t)
                ch = ch == '.' ? '-' : ch;
        EXPECT_EQ(texts, expected) << c.args[0];
    }
    // --pad and --truncate together are refused like the degap pair.
    EXPECT_EQ(Convert(in, out, "clustal", {"--pad", "--truncate"}), 2);
}

TEST_F(CliOptionsTest, TrimmingValidationFailsWithTheDialogsMessage)
{
    const std::string in = Write("one.fa", ">a\nACGT\n");
    const std::string out = (m_dir / "out.fa").string();
    struct Case
    {
        std::string profile;
        std::vector<std::string> args;
        UINT nMessage;  // 0: a usage error of the option's form
    };
    // nMessage is the text resource the program must print, the same one the dialog shows. A
    // stored RightTrimCutoff of 10 makes a 5' cut-off of 20 fail without any --trim-3, and the
    // last three values are malformed and fail parsing instead.
    const Case cases[] = {
        {"", {"--trim-3", "fixed:10", "--trim-5", "20"}, 116},
        {"", {"--trim-5", "300"}, 116},  // the stored default keeps 300 bases
        {"[TraceData]\nRightTrimCutoff=10\n", {"--trim-5", "20"}, 116},
        {"", {"--trim-3", "auto:5:6"}, 111},
        {"", {"--trim-3", "auto:0:0"}, 115},
        {"", {"--trim-5=-1"}, 115},
        {"", {"--trim-3", "fixed:x"}, 0},
        {"", {"--trim-3", "auto:20"}, 0},
        {"", {"--trim-5", "20b"}, 0},
    };
    for (const Case& c : cases)
    {
        Write("profile.ini", c.profile);
        // The output is removed first, so the exists check proves this run wrote nothing.
        fs::remove(out);
        EXPECT_EQ(Convert(in, out, "fasta", c.args), 2) << c.args[0];
        EXPECT_FALSE(fs::exists(out));
        // Malformed values are checked only for the word "expected" in the usage error.
        if (c.nMessage != 0)
            EXPECT_NE(m_err.find(LoadText(c.nMessage)), std::string::npos) << m_err;
        else
            EXPECT_NE(m_err.find("expected"), std::string::npos) << m_err;
    }
}

TEST_F(CliOptionsTest, TrimmingARealTrace)
{
    const std::string abi = std::string(TESSELON_CORPUS_DIR) + "/abi/310.ab1";
    // The corpus is optional; without it the test is skipped, not failed.
    if (!fs::exists(abi))
        GTEST_SKIP() << "corpus not found: " << abi;
    const std::vector<std::string> bases = ReadTexts(abi);
    ASSERT_EQ(bases.size(), 1u);
    const std::string& full = bases[0];
    ASSERT_GT(full.size(), 300u);

    const std::string out = (m_dir / "out.fa").string();
    EXPECT_EQ(Convert(abi, out, "fasta", {"--trim-5", "20", "--trim-3", "fixed:300"}), 0) << m_err;
    // A 5' cut of 20 and a fixed 3' position of 300 keep bases 20 through 299, which is 280 of
    // them.
    EXPECT_EQ(ReadTexts(out), std::vector<std::string>{full.substr(20, 280)});

    // The automated cut is computed by the dialog class itself, with type 0, window 20 and count
    // 2, so the program's output is compared with the library's result rather than a fixed number.
    TraceProcessingDialog trim;
    trim.m_bTrimRight = 1;
    trim.m_nRightTrimType = 0;
    trim.m_nRightTrimWindow = 20;
    trim.m_nRightTrimN = 2;
    CString expected(full);
    trim.ApplyTrim(expected);
    // This guards that the trace really has an automated cut, otherwise the comparison below would
    // pass trivially.
    ASSERT_LT(expected.GetLength(), static_cast<int>(full.size()));
    EXPECT_EQ(Convert(abi, out, "fasta", {"--trim-3", "auto:20:2"}), 0) << m_err;
    EXPECT_EQ(ReadTexts(out), std::vector<std::string>{expected.str()});
}
}  // namespace
