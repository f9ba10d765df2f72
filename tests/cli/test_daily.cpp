// The command in daily use: batches, notes on what the settings changed,
// exit codes that agree between commands, and the small conveniences.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{

namespace fs = std::filesystem;

// Both paths come from compile-time definitions. Tests that use the corpus skip when their file is
// missing, but the examples folder is read without a check.
const std::string kExamples = TESSELON_EXAMPLES;
const fs::path kCorpus = TESSELON_CORPUS_DIR;

// One run gets four inputs, in the order good, unreadable, good, missing. The failures sit between
// and after good files, so the test shows that each input is handled on its own. It also shows
// that a batch with any failed input exits with 3.
TEST(Batch, OneOutputPerInputAndABadFileDoesNotStopTheOthers)
{
    TempDir dir;
    const std::string dna = dir.Write("dna.fasta", ">d\nACGT\n");
    // The output name replaces only the last extension, using the extension FASTA gives the
    // record's kind. So prot.gb.txt becomes prot.gb.aa and dna.fasta becomes dna.nt.
    const std::string protein = dir.Write("prot.gb.txt", ">p\nMKVLWQERST\n");
    const std::string bad = dir.Write("words.txt", "no sequence here\n");
    const std::string out = dir.Path() + "/out";
    // -O needs a folder that already exists; the next test shows a missing one is refused.
    fs::create_directory(out);

    const CliRun run = RunCli({"convert", "--to", "fasta", "-O", out, dna, bad, protein, dir.Path() + "/missing.fa"});
    EXPECT_EQ(run.code, 3) << run.err;
    EXPECT_EQ(ReadFile(out + "/dna.nt"), ">d\nACGT\n");        // FASTA's nucleotide extension
    EXPECT_EQ(ReadFile(out + "/prot.gb.aa"), ">p\nMKVLWQERST\n");  // and its protein one
    // The folder holds exactly two entries, so a failed input leaves no file behind, not even an
    // empty one.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
    EXPECT_NE(run.err.find(bad + ": format not recognised"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("missing.fa: No such file or directory"), std::string::npos) << run.err;
    // Each failure gets its own line naming the input. A single summary line then counts the
    // failures against all inputs, here 2 of 4.
    EXPECT_NE(run.err.find("tesselon: convert: 2 of 4 inputs not converted"), std::string::npos) << run.err;

    // All good: exit 0.
    EXPECT_EQ(RunCli({"convert", "--to", "genbank", "-O", out, dna}).code, 0);
    // rfind at position 0 can only match at the start, so this checks that the file begins with
    // LOCUS.
    EXPECT_EQ(ReadFile(out + "/dna.gb").rfind("LOCUS", 0), 0u);
}

// Output clashes are refused with exit 1, which differs from the 3 given for unreadable input.
TEST(Batch, NeverOverwritesAnEarlierOutputOrTheInput)
{
    TempDir dir;
    fs::create_directories(dir.Path() + "/a");
    fs::create_directories(dir.Path() + "/b");
    // Both inputs are named x.fa in different folders, so both map to x.nt in the one output
    // folder. The first is written and the second is refused rather than written over it.
    const std::string first = dir.Write("a/x.fa", ">first\nACGT\n");
    const std::string second = dir.Write("b/x.fa", ">second\nACGT\n");
    CliRun run = RunCli({"convert", "--to", "fasta", "-O", dir.Path(), first, second});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(ReadFile(dir.Path() + "/x.nt"), ">first\nACGT\n");
    EXPECT_NE(run.err.find("is the output of an earlier input"), std::string::npos) << run.err;

    // A DNA FASTA file that already ends in .nt, converted to FASTA into its own folder, would be
    // written onto itself.
    const std::string same = dir.Write("same.nt", ">s\nACGT\n");
    run = RunCli({"convert", "--to", "fasta", "-O", dir.Path(), same});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("is the input itself"), std::string::npos) << run.err;

    // A -O folder that does not exist is an error with exit 1, and the message names the folder.
    run = RunCli({"convert", "--to", "fasta", "-O", dir.Path() + "/none", first});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("none: no such folder"), std::string::npos) << run.err;
}

// Each kind of change yields a single note with its count and the option that undoes it. An option
// that avoids the change, or -q, yields no note.
TEST(Notes, OneNotePerKindOfChange)
{
    TempDir dir;
    // Record a is AC-GT (5 characters), b is ACGTAC (6) and c is --- (3). FASTA drops the gaps of
    // a and c, which leaves c empty. Clustal pads a and c to 6, or with --truncate cuts a and b to
    // 3. With --remove-gap-columns every padded column holds one of c's dashes, so all 6 columns
    // go and all 3 records end empty.
    const std::string gapped = dir.Write("gapped.fa", ">a\nAC-GT\n>b\nACGTAC\n>c\n---\n");
    // Two names, of 16 and 20 characters, exceed PHYLIP's 8 and Clustal's 11, so both formats
    // change exactly those two. FASTA keeps all three names as they are.
    const std::string names =
        dir.Write("names.fa", ">a_very_long_name\nACGT\n>a_very_long_name_too\nACGT\n>short\nACGT\n");
    struct Case
    {
        std::string in;
        std::vector<std::string> options;
        std::vector<std::string> notes;  // expected, in order; empty: none
    };
    const Case cases[] = {
        {gapped, {"--to", "fasta"},
         {"note: removed gaps and punctuation from 2 records (--keep-gaps keeps them)",
          "note: wrote 1 record without a sequence"}},
        {gapped, {"--to", "fasta", "--keep-gaps"}, {}},
        {gapped, {"--to", "clustal"},
         {"note: padded 2 records with '-' to the longest, 6 characters (--truncate cuts instead)"}},
        {gapped, {"--to", "clustal", "--truncate"},
         {"note: truncated 2 records to the shortest, 3 characters (--pad pads instead)"}},
        {gapped, {"--to", "clustal", "--remove-gap-columns"},
         {"note: padded 2 records with '-' to the longest, 6 characters (--truncate cuts instead)",
          "note: removed 6 columns from the alignment (--keep-columns keeps them)",
          "note: wrote 3 records without a sequence"}},
        {names, {"--to", "phylip"},
         {"note: renamed 2 records: PHYLIP Interleaved names are unique, at most 8 characters and without blanks"}},
        {names, {"--to", "fasta"}, {}},
        {names, {"--to", "clustal"}, {"note: cut 2 names to 11 characters, the longest Clustal holds"}},
        {gapped, {"--to", "fasta", "-q"}, {}},
    };
    for (const Case& c : cases)
    {
        // Every case writes to the same OUT path, so each run replaces the previous output. The
        // options follow the two positional arguments.
        std::vector<std::string> args{"convert", c.in, dir.Path() + "/out"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCli(args);
        // options[1] is the --to format, used here to label failures.
        ASSERT_EQ(run.code, 0) << c.options[1] << ": " << run.err;
        std::vector<std::string> notes;
        // Collects every note in order. Each match starts at "tesselon: ", and the offset of 10
        // skips that prefix, so each entry reads "note: ..." up to the end of its line.
        for (size_t at = run.err.find("tesselon: note: "); at != std::string::npos;
             at = run.err.find("tesselon: note: ", at + 1))
            notes.push_back(run.err.substr(at + 10, run.err.find('\n', at) - at - 10));
        EXPECT_EQ(notes, c.notes) << c.options[1] << (c.options.size() > 2 ? " " + c.options[2] : "");
        // With -q, a successful run writes nothing at all to standard error, notes included.
        if (std::find(c.options.begin(), c.options.end(), "-q") != c.options.end())
        {
            EXPECT_EQ(run.err, "");
        }
    }
}

// Settings read from a --profile file change the default. The note still names the command-line
// option that reverses the change.
TEST(Notes, StoredSettingsAreNamed)
{
    TempDir dir;
    const std::string in = dir.Write("in.fa", ">a\nAC-GT\n>b\nACGT\n");
    const std::string ini = dir.Write("settings.ini", "[Alignments]\nSizeOpt=0\nRemEmpty=1\nShowAlignDlg=0\n");
    // Record a is AC-GT (5 characters) and b is ACGT (4). With this profile the expected note is
    // that a is truncated to 4, not the padding seen without a profile.
    CliRun run = RunCli({"--profile", ini, "convert", in, dir.Path() + "/out.aln", "--to", "clustal"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("note: truncated 1 record to the shortest, 4 characters (--pad pads instead)"),
              std::string::npos)
        << run.err;
    // Options on the command line take precedence over the profile: --pad brings padding back, and
    // --keep-columns means no column note appears.
    run = RunCli({"--profile", ini, "convert", in, dir.Path() + "/out.aln", "--to", "clustal", "--pad",
                  "--keep-columns"});
    EXPECT_NE(run.err.find("note: padded 1 record"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("columns"), std::string::npos) << run.err;
}

// The number of bases written must match the lengths the trim note reports. This holds whether
// trimming comes from a profile or from --trim-5 and --trim-3.
TEST(Notes, TrimmedTracesAgreeWithWhatIsWritten)
{
    const fs::path abi = kCorpus / "abi" / "310.ab1";
    if (!fs::exists(abi))
        GTEST_SKIP() << "corpus absent: " << abi;
    TempDir dir;
    const std::string ini = dir.Write("trim.ini", "[TraceData]\nTrimRight=1\nRightTrimType=0\nShowTraceDlg=0\n");
    struct Case
    {
        std::vector<std::string> options;
        size_t nBases;  // written
        std::string note;
    };
    // The expected 480 is 500 less the 20 bases cut at the 5' end.
    const Case cases[] = {
        {{"--profile", ini}, 38, "from 868 to 38 bases (--no-trim keeps it whole)"},  // N's early in the read
        {{"--profile", ini, "--no-trim"}, 868, ""},
        {{"--trim-5", "20", "--trim-3", "fixed:500"}, 480, "from 868 to 480 bases"},
        {{"--trim-5", "20", "--trim-3", "auto:20:2"}, 18, "from 868 to 18 bases"},
    };
    for (const Case& c : cases)
    {
        // OUT "-" sends the FASTA to standard output, which the test then reads back.
        std::vector<std::string> args{"convert", abi.string(), "-", "--to", "fasta"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCli(args);
        ASSERT_EQ(run.code, 0) << run.err;
        // Drops the header line and every line break, leaving only the bases to count.
        std::string bases = run.out.substr(run.out.find('\n') + 1);
        std::erase(bases, '\n');
        EXPECT_EQ(bases.size(), c.nBases) << c.options.back();
        // An untrimmed run must print no note of any kind.
        if (c.note.empty())
            EXPECT_EQ(run.err.find("note:"), std::string::npos) << run.err;
        else
            EXPECT_NE(run.err.find("note: trimmed the trace-derived record " + c.note), std::string::npos) << run.err;
    }
}

// read and convert must fail with the same code for the same bad input. The code is 3 for input
// that cannot be read as sequences and 4 when the format is known but has no reader.
TEST(ExitCodes, TheSameFailureGivesTheSameCode)
{
    TempDir dir;
    struct Case
    {
        std::string what;
        std::string file;
        int code;
    };
    // A lone #NEXUS header yields no records, and a .jpg name is refused even though its content
    // is FASTA. In the folder case, the test folder itself is passed as the input path.
    std::vector<Case> cases = {
        {"missing", dir.Path() + "/missing.fa", 3},
        {"unrecognised", dir.Write("words.txt", "no sequence here\n"), 3},
        {"nothing read", dir.Write("empty.nex", "#NEXUS\n"), 3},
        {"refused extension", dir.Write("picture.jpg", ">a\nACGT\n"), 3},
        {"folder", dir.Path(), 3},
        // PHYLIP that recognition calls DCSE: the DCSE reader's index error.
        {"reader's index error",
         dir.Write("four.phy", " 4 10\nalpha     ACGTACGTAC\nbeta      ACGTTCGTAC\ngamma     ACGAACGTAC\n"
                               "delta     ACGTACGTAA\n"),
         3},
    };
    // The no-reader case needs a corpus file, so it is checked only when that file exists.
    const fs::path gcg = kCorpus / "other" / "bioperl_test.gcg";
    if (fs::exists(gcg))
        cases.push_back({"no reader", gcg.string(), 4});
    for (const Case& c : cases)
    {
        const CliRun read = RunCli({"read", c.file});
        const CliRun convert = RunCli({"convert", c.file, dir.Path() + "/out.fa", "--to", "fasta"});
        EXPECT_EQ(read.code, c.code) << c.what << ": " << read.err;
        EXPECT_EQ(convert.code, c.code) << c.what << ": " << convert.err;
        // A failed read prints nothing to standard output, and a failed convert never creates its
        // OUT file.
        EXPECT_EQ(read.out, "") << c.what;
        EXPECT_FALSE(fs::exists(dir.Path() + "/out.fa")) << c.what;
    }
}

// Usage errors exit with 2, and the message points at the command that lists the valid choices.
TEST(Command, SmallConveniences)
{
    TempDir dir;
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string err;  // a part of standard error
    };
    // -q does not silence errors. An empty expected text matches any standard error, because find
    // of an empty string returns 0, so the new.ini case checks only the exit code. A profile in a
    // missing folder is refused, while one in an existing folder is accepted.
    const Case cases[] = {
        {{"frobnicate"}, 2, "tesselon: frobnicate: unknown command (tesselon --help lists the commands)"},
        {{"-q", "frobnicate", "x"}, 2, "frobnicate: unknown command"},
        {{"convert", kExamples + "/example.fasta", dir.Path() + "/o", "--to", "nonsense"}, 2,
         "nonsense: unknown format for --to (tesselon formats lists them)"},
        {{"--profile", dir.Path() + "/no/such/folder/t.ini", "formats"}, 2, "does not exist"},
        {{"--profile", dir.Path() + "/new.ini", "formats"}, 0, ""},
        {{"convert", "a", "b", "c", "--to", "fasta"}, 2, "takes one IN and one OUT"},
    };
    for (const Case& c : cases)
    {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0] << " " << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.Path() + "/new.ini"));  // the run changes nothing on disk

    // Help for convert lists the --line-end choices separated by |, and contains no arrow
    // anywhere.
    const CliRun help = RunCli({"convert", "--help"});
    EXPECT_NE(help.out.find("--line-end lf|crlf|cr"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("->"), std::string::npos) << help.out;

    // Each alias must appear in the formats listing, which is produced by a fresh run for every
    // alias.
    for (const char* alias : {"fa", "fna", "faa", "gb", "gbk", "embl", "sp", "aln", "phy", "nex", "nexus", "msf",
                              "pir", "scf", "ab1"})
        EXPECT_NE(RunCli({"formats"}).out.find(alias), std::string::npos) << alias;
    // --to accepts gbk as GenBank, and -q on a successful run leaves standard error empty.
    const CliRun run = RunCli({"convert", kExamples + "/example.gb", "-", "--to", "gbk", "-q"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("LOCUS", 0), 0u);
    EXPECT_EQ(run.err, "");
}

// The manual page and the bash completion script are both read from the build folder. The
// completion function is then run by bash itself.
TEST(Docs, ManualPageAndCompletionComeFromTheOptions)
{
    const std::string man = ReadFile(std::string(TESSELON_BUILD_DIR) + "/share/tesselon/tesselon.1");
    const std::string bash = ReadFile(std::string(TESSELON_BUILD_DIR) + "/share/tesselon/tesselon.bash");
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(bash.empty());
    // The manual page writes hyphens as \- for roff, so the searched texts carry backslashes.
    for (const char* option : {"output\\-dir", "\\-\\-from", "\\-\\-keep\\-columns", "\\-\\-quiet", "EXIT STATUS"})
        EXPECT_NE(man.find(option), std::string::npos) << option;
    // The script must register _tesselon as the completion function for tesselon and include the
    // long options, the format aliases and the line-end choices.
    for (const char* word : {"complete -o filenames -F _tesselon tesselon", "--output-dir", "gbk", "lf crlf cr"})
        EXPECT_NE(bash.find(word), std::string::npos) << word;

    // The completion completes, as bash runs it.
    struct Case
    {
        std::string words;
        std::string expected;
    };
    // Each word list ends with the word being completed. The expected reply is every match joined
    // by spaces; for example, c matches both crlf and cr.
    const Case cases[] = {
        {"tesselon con", "convert"},
        {"tesselon convert in.gb out --to phy", "phy phylip phylip-interleaved phylip-sequential"},
        {"tesselon convert --line-end c", "crlf cr"},
        {"tesselon read --fr", "--from"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        // The script sources the completion file and sets COMP_WORDS from the words and COMP_CWORD
        // to the index of the last one. It then calls _tesselon and prints COMPREPLY on one line.
        const std::string script = dir.Write("complete.sh", "source '" + std::string(TESSELON_BUILD_DIR) +
                                                                "/share/tesselon/tesselon.bash'\n"
                                                                "COMP_WORDS=(" + c.words + ")\n"
                                                                "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                                                "_tesselon\necho \"${COMPREPLY[*]}\"\n");
        std::string out;
        // If popen fails, out stays empty and the expectation below fails. Otherwise bash's
        // standard output is read to the end.
        if (FILE* pipe = ::popen(("bash '" + script + "'").c_str(), "r"))
        {
            char buf[512];
            while (const size_t n = std::fread(buf, 1, sizeof buf, pipe))
                out.append(buf, n);
            ::pclose(pipe);
        }
        EXPECT_EQ(out, c.expected + "\n") << c.words;
    }
}

}  // namespace
