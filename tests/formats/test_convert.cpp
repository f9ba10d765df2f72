// `tesselon convert` on the plain formats, run as a user runs it.
#include <cstdlib>
#include <cstring>

#include "tests/formats/PlainTestUtil.h"
#include "conversion/formats/GenBankHandler.h"

using namespace plaintest;

namespace
{
// Result of one run of the command: its exit code and everything it wrote to standard error.
struct CliRun
{
    // Stays -1 when the process did not end by exiting, for example when a signal killed it,
    // because WIFEXITED is then false.
    int nExit = -1;
    std::string err;
};

// Runs the built command with the arguments (already quoted) and the
// environment assignments given; standard error is captured.
CliRun Convert(const std::string& args, const std::string& env = "SOURCE_DATE_EPOCH=1772712000")
{
    // The capture file is redirected anew on every call, so err only ever holds the output of the
    // latest run in this test.
    const std::string errPath = ScratchDir() + "/stderr.txt";
    // The profile lives in the test's own scratch folder, so settings that one test's runs store
    // never reach another test.
    const std::string cmd = env + " '" + std::string(TESSELON_CLI) + "' --profile '" + ScratchDir() +
                            "/profile.ini' convert " + args + " 2>'" + errPath + "'";
    CliRun run;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status here, and WEXITSTATUS takes the command's own exit code
    // out of it.
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadBytes(errPath);
    return run;
}

// Record ONE has a DEFINITION line and record TWO has none; the Sequin test depends on that
// missing title.
const char* const kTwoRecords = "LOCUS       ONE                8 bp    DNA\nDEFINITION  first\nORIGIN\n"
                                "        1 acgtacgt\n//\nLOCUS       TWO                4 bp    DNA\nORIGIN\n"
                                "        1 ggcc\n//\n";
// The text without gap characters, as the writers' default degapping leaves it.
std::string Degapped(std::string s)
{
    // The c != 0 test is needed because strchr matches the terminating NUL of the set, so without
    // it a NUL character in the text would also be erased.
    std::erase_if(s, [](char c) { return std::strchr("_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\", c) != nullptr && c != 0; });
    return s;
}
} // namespace

TEST(ConvertCommand, GenBankToFastaReportsCounts)
{
    const std::string in = WriteBytes("two.gb", kTwoRecords);
    const std::string out = ScratchDir() + "/two.fa";
    const CliRun run = Convert("'" + in + "' '" + out + "' --to fasta --line-end crlf");
    ASSERT_EQ(run.nExit, 0) << run.err;
    // With crlf every line, headers included, ends in "\r\n"; the DEFINITION text "first" does not
    // appear in the FASTA header.
    EXPECT_EQ(ReadBytes(out), ">ONE\r\nacgtacgt\r\n>TWO\r\nggcc\r\n");
    EXPECT_NE(run.err.find("read 2 records"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("wrote 2 records"), std::string::npos) << run.err;
    // The folder must not be empty, so that the loop below really has entries to check.
    EXPECT_TRUE(std::filesystem::directory_iterator(ScratchDir()) != std::filesystem::directory_iterator());
    // No entry may carry the ".tesselon-" marker of a temporary output file.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tesselon-"), std::string::npos) << "temporary file left behind";
}

// Writers put the file's own name into the text (MSF's header line), so the
// file must be written under its final name, not a temporary one.
TEST(ConvertCommand, OutputCarriesItsOwnName)
{
    const std::string in = WriteBytes("pair.fa", ">a\nACGT\n>b\nAC-T\n");
    const std::string out = ScratchDir() + "/pair.msf";
    const CliRun run = Convert("'" + in + "' '" + out + "' --to msf --keep-gaps");
    ASSERT_EQ(run.nExit, 0) << run.err;
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // its own name and "MSF:".
    EXPECT_EQ(ReadBytes(out).rfind("pair.msf  MSF:", 0), 0u) << ReadBytes(out);
}

TEST(ConvertCommand, DatesFollowSourceDateEpochAndOutputsRepeat)
{
    const std::string in = WriteBytes("two.gb", kTwoRecords);
    const std::string a = ScratchDir() + "/a.gb";
    const std::string b = ScratchDir() + "/b.gb";
    // "genbank" and "9" pick the same writer, once by name and once by number. With
    // SOURCE_DATE_EPOCH fixed by Convert's default, both outputs must match byte for byte.
    ASSERT_EQ(Convert("'" + in + "' '" + a + "' --to genbank").nExit, 0);
    ASSERT_EQ(Convert("'" + in + "' '" + b + "' --to 9").nExit, 0);
    const std::string text = ReadBytes(a);
    EXPECT_EQ(text, ReadBytes(b));
    // The date at the end of the LOCUS line comes from SOURCE_DATE_EPOCH, not from the clock.
    EXPECT_EQ(text.substr(0, 80), "LOCUS       ONE                        8 bp    DNA                   5-MAR-2026\n");
}

TEST(ConvertCommand, SingleRecordFormatsWarn)
{
    const std::string in = WriteBytes("two.gb", kTwoRecords);
    // Each of these formats holds one record, so the run warns and writes only ONE; the name TWO
    // must not appear in the output.
    for (const char* to : {"ibi", "dnastar"})
    {
        const std::string out = ScratchDir() + "/one.seq";
        const CliRun run = Convert("'" + in + "' '" + out + "' --to " + to);
        ASSERT_EQ(run.nExit, 0) << run.err;
        EXPECT_NE(run.err.find("only the first of 2"), std::string::npos) << run.err;
        // The trailing space keeps "wrote 1 records" or "wrote 10 ..." from passing the check.
        EXPECT_NE(run.err.find("wrote 1 record "), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(out).find("TWO"), std::string::npos);
    }
}

TEST(ConvertCommand, SequinOptionsAndCancelledWrites)
{
    const std::string in = WriteBytes("two.gb", kTwoRecords);
    const std::string out = ScratchDir() + "/s.nt";
    // The second record has no title, so its dialog refuses OK and the run
    // is cancelled there: the first entry stays.
    CliRun run = Convert("'" + in + "' '" + out + "' --to sequin --organism 'Homo sapiens' --modifier clone=B "
                      "--modifier chromosome=1");
    EXPECT_EQ(run.nExit, 1) << run.err;
    // The modifiers are written as chromosome then clone, not in the order they were given, and
    // the DEFINITION text becomes the title.
    EXPECT_EQ(ReadBytes(out), ">ONE [org=Homo sapiens] [chromosome=1] [clone=B] first\nacgtacgt\n");
    EXPECT_NE(run.err.find("The id, organism and title fields must all be filled out."), std::string::npos);

    // Nothing confirmed: an existing output stays as it was, a new one is not made.
    std::filesystem::remove(out);
    const std::string kept = WriteBytes("kept.nt", "old contents\n");
    EXPECT_EQ(Convert("'" + in + "' '" + out + "' --to sequin").nExit, 1);
    EXPECT_FALSE(Exists(out));
    EXPECT_EQ(Convert("'" + in + "' '" + kept + "' --to sequin").nExit, 1);
    EXPECT_EQ(ReadBytes(kept), "old contents\n");
}

TEST(ConvertCommand, ErrorsAndExitCodes)
{
    const std::string in = WriteBytes("two.gb", kTwoRecords);
    const std::string junk = WriteBytes("junk.txt", "nothing to see\n");
    const std::string out = ScratchDir() + "/x.out";
    // Each case pairs a set of arguments with the exit code the command must give for them.
    const struct
    {
        std::string args;
        int nExit;
    } cases[] = {
        {"'" + in + "' '" + out + "' --to nosuchformat", 2},
        {"'" + in + "' '" + out + "' --to embl", 4},
        {"'" + junk + "' '" + out + "' --to fasta", 3},
        {"'" + in + "' '" + out + "' --to fasta --organism x", 2},
        {"'" + in + "' '" + ScratchDir() + "/x.pdf' --to fasta", 1},
        {"'" + in + "' '" + ScratchDir() + "/no/such/dir/x.fa' --to fasta", 1},
    };
    for (const auto& c : cases)
    {
        const CliRun run = Convert(c.args);
        EXPECT_EQ(run.nExit, c.nExit) << c.args << "\n" << run.err;
    }
    // No failing case may leave the shared output path or the .pdf target behind.
    EXPECT_FALSE(Exists(out));
    EXPECT_FALSE(Exists(ScratchDir() + "/x.pdf"));
}

TEST(ConvertCommand, CorpusFilesToEveryPlainWriter)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    const char* const inputs[] = {"genbank/cor6_6.gb", "embl/TRBG361.embl", "swissprot/multi_ex.txt",
                                  "pir/DMB_prot.pir"};
    for (const char* input : inputs)
    {
        Records want;
        // The reference records come from reading the input directly, without the command.
        ASSERT_NE(ReadFile(CorpusDir() + "/" + input, want), -1) << input;
        for (const char* to : {"fasta", "genbank", "ibi", "dnastar"})
        {
            const std::string out = ScratchDir() + "/out." + to;
            const CliRun run = Convert("'" + CorpusDir() + "/" + input + "' '" + out + "' --to " + to);
            ASSERT_EQ(run.nExit, 0) << input << " -> " << to << "\n" << run.err;
            Records got;
            if (std::string(to) == "ibi")
            {
                // IBI/Pustell is not offered for reading; its reader is GenBank's.
                ASSERT_EQ(ReadWith<GenBankHandler>(ReadBytes(out), got), 1);
            }
            else
            {
                ASSERT_NE(ReadFile(out, got), -1) << input << " -> " << to;
            }
            // FASTA and GenBank keep every record, while IBI and DNASTAR keep only the first, so
            // only that many records are compared.
            const int n = std::string(to) == "fasta" || std::string(to) == "genbank" ? want.Size() : 1;
            ASSERT_EQ(got.Size(), n) << input << " -> " << to;
            // Residues are compared without regard to case against the input text with its gap
            // characters removed, as the writers' default degapping leaves it.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(Upper(static_cast<const char*>(got[i].m_strSequence)),
                          Upper(Degapped(static_cast<const char*>(want[i].m_strSequence))))
                    << input << " -> " << to << " #" << i;
        }
    }
}
