// The `tesselon` command as scripts use it: output shapes and exit codes.
#include "RunCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

const std::string kExamples = TESSELON_EXAMPLES;

// Counts newline characters, so a final line without a newline is not counted.
size_t CountLines(const std::string& s)
{
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(Command, HelpListsTheSubcommands)
{
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.code, 0);
    for (const char* sub : {"formats", "detect", "read", "convert", "trace"})
        EXPECT_NE(run.out.find(sub), std::string::npos) << sub;
}

TEST(Command, VersionNamesProgramAndLibrary)
{
    const CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("tesselon 1."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("conversion library 1.3"), std::string::npos) << run.out;
}

// Exit code 2 marks a usage error, and each case must also print something to standard error.
TEST(Command, UsageErrorsExitWith2)
{
    // The last two cases have a missing or nonexistent input yet must still exit with 2, not 3, so
    // option values have to be checked before any file is opened.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"formats", "--bogus"}, {"detect"}, {"read"},
             {"convert", "a", "b"}, {"convert", kExamples + "/example.fasta", "b", "--to", "nonsense"},
             {"convert", "a", "b", "--to", "fasta", "--line-end", "lfcr"}})
    {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.code, 2) << (args.empty() ? "(none)" : args[0]) << ": " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

TEST(Formats, JsonListsTheCatalogueInOrder)
{
    const CliRun run = RunCli({"formats", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "]\n");
    size_t n = 0;
    // Each match restarts the search one character later, so every "index" key is counted once; 28
    // keys means 28 catalogue entries.
    for (size_t at = run.out.find("\"index\":"); at != std::string::npos; at = run.out.find("\"index\":", at + 1))
        ++n;
    EXPECT_EQ(n, 28u);
    // The entries at indices 0, 13 and 19 are matched verbatim, which pins the key order, the
    // capability spelling and the exact number format.
    EXPECT_NE(run.out.find("{\"index\":0,\"name\":\"ABI\",\"protein_extension\":\"abi\",\"nucleotide_extension\":\"abi\","
                           "\"flags\":4561,\"capabilities\":[\"read\",\"tracedata\",\"binary\",\"recognized\","
                           "\"nucleotideonly\",\"singleseq\"],\"aliases\":[\"abi\",\"ab1\"]}"),
              std::string::npos);
    EXPECT_NE(run.out.find("{\"index\":13,\"name\":\"IBI/Pustell\",\"protein_extension\":\"aa\","
                           "\"nucleotide_extension\":\"seq\",\"flags\":4226,\"capabilities\":[\"write\",\"recognized\","
                           "\"singleseq\"],\"aliases\":[\"ibi\",\"pustell\"]}"),
              std::string::npos);
    EXPECT_NE(run.out.find("{\"index\":19,\"name\":\"PHYLIP Sequential\",\"protein_extension\":\"phy\","
                           "\"nucleotide_extension\":\"phy\",\"flags\":0,\"capabilities\":[],\"aliases\":[\"phylip-sequential\"]}"),
              std::string::npos);
}

TEST(Formats, TextHasAHeaderAndOneLinePerFormat)
{
    const CliRun run = RunCli({"formats"});
    ASSERT_EQ(run.code, 0);
    // 29 lines is one header plus one line for each of the 28 formats counted in the JSON test.
    EXPECT_EQ(CountLines(run.out), 29u);
    // rfind with position 0 only looks for a match starting at offset 0, so a result of 0 means
    // the output begins with this header.
    EXPECT_EQ(run.out.rfind("#\tNAME\tPROTEIN_EXT\tNUCLEOTIDE_EXT\tFLAGS\tCAPABILITIES\tALIASES\n", 0), 0u);
    EXPECT_NE(run.out.find("27\tFASTA (Strict)\taa\tnt\t0x1886\twrite,multiple,recognized,array,singleseq\t"
                           "fasta-strict,strict-fasta\n"),
              std::string::npos);
    // This matches a line ending in the FASTA aliases without fixing the fields in front of them.
    EXPECT_NE(run.out.find("\tfasta,fa,fna,faa,fas,fsa\n"), std::string::npos);
}

TEST(Detect, OneLinePerFileInArgumentOrder)
{
    TempDir dir;
    const std::string unknown = dir.Write("notes.txt", "just some words\nnothing else\n");
    const std::string gb = kExamples + "/example.gb";
    const std::string fa = kExamples + "/example.fasta";
    const std::string aln = kExamples + "/example.aln";

    CliRun run = RunCli({"detect", gb, fa, aln});
    EXPECT_EQ(run.code, 0) << run.err;
    // Each line holds the path, the format index and the name, in the order the files were given;
    // clean success leaves standard error empty.
    EXPECT_EQ(run.out, gb + "\t9\tGenBank\n" + fa + "\t3\tFASTA\n" + aln + "\t2\tClustal\n");
    EXPECT_EQ(run.err, "");

    // One unrecognised file makes the run exit with 3, but every file still gets its line in
    // order: the unknown one as -1 and Unknown, with one message on standard error.
    run = RunCli({"detect", fa, unknown, gb});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, fa + "\t3\tFASTA\n" + unknown + "\t-1\tUnknown\n" + gb + "\t9\tGenBank\n");
    EXPECT_EQ(run.err, "tesselon: " + unknown + ": format not recognised\n");
}

TEST(Detect, MissingAndRefusedFilesExitWith3)
{
    TempDir dir;
    const std::string missing = dir.Path() + "/missing.fasta";
    // The content looks like FASTA, so only the file name separates this case from a readable
    // file; the test expects a one-line error that starts with the library's prefix and mentions
    // JPG.
    const std::string jpg = dir.Write("picture.jpg", ">looks like fasta\nACGT\n");

    CliRun run = RunCli({"detect", missing});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, missing + "\t-1\tUnknown\n");
    EXPECT_EQ(run.err, "tesselon: " + missing + ": No such file or directory\n");

    run = RunCli({"detect", jpg});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, jpg + "\t-1\tUnknown\n");
    EXPECT_EQ(CountLines(run.err), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("Tesselon.dll Error: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("JPG"), std::string::npos);
}

TEST(Detect, RealGenBankFiles)
{
    const std::filesystem::path folder = std::filesystem::path(TESSELON_CORPUS_DIR) / "genbank";
    // The corpus folder is optional, so the test is skipped rather than failed when the folder is
    // not there.
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "corpus folder absent: " << folder;
    std::vector<std::string> args{"detect"};
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        args.push_back(entry.path().string());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    // One output line per file, args.size() - 1 of them because the first argument is the
    // subcommand; the count below then requires every one of them to be GenBank.
    EXPECT_EQ(CountLines(run.out), args.size() - 1);
    size_t nGenBank = 0;
    for (size_t at = run.out.find("\t9\tGenBank\n"); at != std::string::npos; at = run.out.find("\t9\tGenBank\n", at + 1))
        ++nGenBank;
    EXPECT_EQ(nGenBank, args.size() - 1) << run.out;
}

TEST(Read, JsonRecordsOfAFastaFile)
{
    const CliRun run = RunCli({"read", kExamples + "/example.fasta", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The output must start with the first record, which fixes the key order and shows gi as JSON
    // null and an empty accession as "".
    EXPECT_EQ(run.out.rfind("[{\"name\":\"demo1\",\"description\":\"Short made-up nucleotide sequence for the tesselon "
                            "demo\",\"accession\":\"\",\"length\":88,\"type\":1,\"type_name\":\"DNA\",\"flags\":0,\"gi\":null,"
                            "\"sequence\":\"ACGTACGG",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("{\"name\":\"demo2\",\"description\":\"A second made-up sequence\""), std::string::npos);
    // The closing characters of the last record's sequence string, its object and the array,
    // followed by a newline.
    EXPECT_EQ(run.out.substr(run.out.size() - 4), "\"}]\n");
}

TEST(Read, TextTable)
{
    const CliRun run = RunCli({"read", kExamples + "/example.gb"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "#\tNAME\tLENGTH\tTYPE\tTYPE_NAME\tFLAGS\tACCESSION\tDESCRIPTION\n"
                       "0\tDEMO0001\t60\t1\tDNA\t0\tDEMO0001\tMade-up demonstration sequence for the tesselon "
                       "command.\n");
}

TEST(Read, TextBytesPassThroughAndInvalidUtf8IsEscaped)
{
    TempDir dir;
    const std::string path = dir.Write("bytes.fasta", ">s1 caf\xc3\xa9 \xff \"q\"\nACGT\n");
    const CliRun run = RunCli({"read", path, "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"description\":\"caf\xc3\xa9 \\u00ff \\\"q\\\"\""), std::string::npos) << run.out;
}

TEST(Read, ErrorsAreOneLineNamingTheFile)
{
    TempDir dir;
    struct Case
    {
        std::string path;
        int code;
        std::string message;
    };
    // A missing file, a directory, unrecognised text and an empty file all exit with 3 and give a
    // single error line in the form "tesselon: PATH: message" with nothing on standard output.
    const Case cases[] = {
        {dir.Path() + "/missing.gb", 3, "No such file or directory"},
        {dir.Path(), 3, "Is a directory"},
        {dir.Write("words.txt", "no sequence here\n"), 3, "format not recognised (--from FORMAT reads it as FORMAT)"},
        {dir.Write("empty.fasta", ""), 3, "format not recognised (--from FORMAT reads it as FORMAT)"},
    };
    for (const Case& c : cases)
    {
        const CliRun run = RunCli({"read", c.path});
        EXPECT_EQ(run.code, c.code) << c.path;
        EXPECT_EQ(run.err, "tesselon: " + c.path + ": " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Read, RecognisedFormatWithoutReaderExitsWith4)
{
    const std::filesystem::path gcg = std::filesystem::path(TESSELON_CORPUS_DIR) / "other";
    if (!std::filesystem::is_directory(gcg))
        GTEST_SKIP() << "corpus folder absent: " << gcg;
    for (const auto& entry : std::filesystem::directory_iterator(gcg))
    {
        const CliRun detect = RunCli({"detect", entry.path().string()});
        // detect has to succeed first, so the exit code 4 from read means the format was
        // recognised but cannot be read, not that it was unknown.
        ASSERT_EQ(detect.code, 0) << detect.out << detect.err;
        const CliRun run = RunCli({"read", entry.path().string()});
        EXPECT_EQ(run.code, 4) << entry.path();
        EXPECT_EQ(CountLines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("files cannot be read"), std::string::npos) << run.err;
    }
}

TEST(Convert, WritesTheTargetFormat)
{
    TempDir dir;
    const std::string out = dir.Path() + "/out.gb";
    const CliRun run = RunCli({"convert", kExamples + "/example.fasta", out, "--to", "genbank"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = ReadFile(out);
    EXPECT_EQ(text.rfind("LOCUS", 0), 0u) << text;
    // By default no carriage returns are written; the second conversion asks for CRLF and selects
    // the target by its catalogue index, 3, which the detect tests show is FASTA.
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const std::string crlf = dir.Path() + "/crlf.fasta";
    ASSERT_EQ(RunCli({"convert", kExamples + "/example.gb", crlf, "--to", "3", "--line-end", "crlf"}).code, 0);
    EXPECT_NE(ReadFile(crlf).find(">DEMO0001"), std::string::npos);
    EXPECT_NE(ReadFile(crlf).find("\r\n"), std::string::npos);
}

TEST(Convert, FormatThatCannotBeWrittenExitsWith4)
{
    TempDir dir;
    const std::string out = dir.Path() + "/out.emb";
    const CliRun run = RunCli({"convert", kExamples + "/example.fasta", out, "--to", "embl"});
    EXPECT_EQ(run.code, 4);
    EXPECT_EQ(run.err, "tesselon: " + out + ": EMBL files cannot be written\n");
    // A refused conversion must not leave a partial output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(Convert, SourceDateEpochFixesWrittenDates)
{
    TempDir dir;
    const std::string out = dir.Path() + "/out.gb";
    // 31536000 seconds is 365 days of 86400 seconds; since 1970 was not a leap year, that is
    // midnight on 1 January 1971, which must appear on the first line (LOCUS) of the output.
    CliRun run = RunCli({"convert", kExamples + "/example.fasta", out, "--to", "genbank"}, "",
                        {{"SOURCE_DATE_EPOCH", "31536000"}});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = ReadFile(out);
    EXPECT_NE(text.substr(0, text.find('\n')).find("1-JAN-1971"), std::string::npos) << text;

    // A value that is not a number only produces a warning: the command still succeeds.
    run = RunCli({"formats"}, "", {{"SOURCE_DATE_EPOCH", "yesterday"}});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "tesselon: SOURCE_DATE_EPOCH: not a number of seconds, ignored\n");
}

// Degapping depends on settings: with the named profile (DegapOpt=1) the gap is kept, while the
// run without a profile, which sees only the empty XDG_CONFIG_HOME that RunCliWith sets, removes
// it.
TEST(Profile, NamedProfileIsReadAndLeftUnchanged)
{
    TempDir dir;
    const std::string in = dir.Write("gapped.fasta", ">a\nAC-GT\n>b\nACGGT\n");
    const std::string iniText = "[Degap]\nDegapOpt=1\nShowDegapDlg=0\n";
    const std::string ini = dir.Write("settings.ini", iniText);
    const std::string kept = dir.Path() + "/kept.fasta";
    const std::string degapped = dir.Path() + "/degapped.fasta";

    ASSERT_EQ(RunCli({"--profile", ini, "convert", in, kept, "--to", "fasta"}).code, 0);
    ASSERT_EQ(RunCli({"convert", in, degapped, "--to", "fasta"}).code, 0);
    EXPECT_NE(ReadFile(kept).find("AC-GT"), std::string::npos) << ReadFile(kept);
    EXPECT_EQ(ReadFile(degapped).find("AC-GT"), std::string::npos) << ReadFile(degapped);
    // Reading the profile must not rewrite the file.
    EXPECT_EQ(ReadFile(ini), iniText);
}

TEST(Trace, NotATraceFormatExitsWith4)
{
    // A file that reads fine but is not a trace format is refused with 4, the code used for
    // unsupported operations on a recognised format.
    const CliRun run = RunCli({"trace", kExamples + "/example.fasta"});
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.err.find("not a trace format"), std::string::npos);
}

}  // namespace
