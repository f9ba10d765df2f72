// `tesselon trace` and trace files through `read` and `convert`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "conversion/Seqio.h"
#include "conversion/traces/TraceData.h"
#include "traces/TraceBuilders.h"

namespace
{
namespace fs = std::filesystem;

// One run of the command-line program: its exit status and all it printed to standard output.
struct CliRun
{
    int code;
    std::string out;
};

// Runs the program through the shell and reads standard output in 64 KiB pieces until end of file;
// standard error is thrown away. code stays -1 if the pipe cannot be opened or the program did not
// exit normally, so such runs fail every exit-code check.
CliRun Cli(const std::string& args)
{
    // Only the program path is quoted here; callers quote their own path arguments with Quote.
    const std::string command = std::string("\"") + TESSELON_CLI + "\" " + args + " 2>/dev/null";
    CliRun r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS is only meaningful after a normal exit, hence the WIFEXITED test.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quote(const fs::path& p) { return "\"" + p.string() + "\""; }

class TraceCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes apart; every test in one process reuses the
        // name, which works because TearDown removes the folder after each test.
        m_dir = fs::temp_directory_path() / ("tesselon_traces_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path Write(const std::string& name, const Bytes& bytes)
    {
        const fs::path p = m_dir / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is used.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    fs::path m_dir;
};

// Expected statuses: 0 for a readable SCF, 3 for a truncated SCF or a missing file, 4 for a FASTA
// file, 2 for --json with --svg -, and 1 when the SVG goes into a folder that does not exist.
TEST_F(TraceCommand, ExitCodes)
{
    ScfImage image;
    image.channels = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    image.bases = "AC";
    image.peaks = {0, 1};
    Bytes cut = BuildScf(image);
    // Only the header's sample count is raised; the data still holds two points, so the reader
    // runs out of data.
    PutBE32(cut, SCF_SAMPLES, 100000);          // v3 samples cut short
    const fs::path good = Write("good.scf", BuildScf(image));
    const fs::path shortScf = Write("short.scf", cut);
    const fs::path fasta = m_dir / "x.fasta";
    std::ofstream(fasta) << ">x\nACGT\n";

    const std::pair<std::string, int> cases[] = {
        {Quote(good), 0},
        {Quote(shortScf), 3},
        {Quote(fasta), 4},
        {Quote(m_dir / "missing.scf"), 3},
        {Quote(good) + " --json --svg -", 2},
        {Quote(good) + " --svg " + Quote(m_dir / "no" / "such" / "dir.svg"), 1},
    };
    for (const auto& [args, code] : cases)
        EXPECT_EQ(Cli("trace " + args).code, code) << args;
}

TEST_F(TraceCommand, JsonOfABuiltScf)
{
    ScfImage image;
    image.version = "2.00";
    image.layout3 = false;
    image.channels = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};   // A C G T
    image.bases = "GT";
    // The peaks array holds 16-bit values, so 70001 is stored as 70001 - 65536 = 4465, which is
    // what the JSON shows.
    image.peaks = {0, 70001};
    const CliRun r = Cli("trace --json " + Quote(Write("t.scf", BuildScf(image))));
    ASSERT_EQ(r.code, 0);
    // max_value is 0 because two points are fewer than the 101 the maximum rule needs; channels
    // are listed in the record's G, A, T, C order.
    EXPECT_EQ(r.out, "{\"info\":null,\"points\":2,\"max_value\":0,"
                     "\"traces\":{\"G\":[5,6],\"A\":[1,2],\"T\":[7,8],\"C\":[3,4]},"
                     "\"bases\":\"GT\",\"called_bases\":\"GT\",\"peaks\":[0,4465],\"called_peaks\":[0,4465]}\n");
}

// A macro rather than a function because GTEST_SKIP has to return from the test body itself.
#define REQUIRE_CORPUS()                                                                  \
    if (!fs::is_directory(TESSELON_CORPUS_DIR))                                           \
        GTEST_SKIP() << "corpus folder " << TESSELON_CORPUS_DIR << " is absent";

TEST_F(TraceCommand, AbiToTrimmedFastaAndPicture)
{
    REQUIRE_CORPUS();
    const fs::path abi = fs::path(TESSELON_CORPUS_DIR) / "abi" / "310.ab1";
    std::string bases;
    {
        // Reads the same file through the library so the command's output can be checked against
        // its base calls; the block ends the reader before the command runs.
        CSeqio seqio;
        ASSERT_EQ(seqio.Open(abi.c_str(), 0, 0, 0), 1);
        TRACEDATA2 data;
        seqio.GetTraceData(&data);
        bases = std::string(data.m_strBases);
    }
    ASSERT_EQ(bases.size(), 868u);

    const fs::path out = m_dir / "out.fasta";
    // Trimming 10 bases at the 5' end and ending at base 500 leaves bases 10 to 499, which is
    // substr(10, 490).
    ASSERT_EQ(Cli("convert " + Quote(abi) + " " + Quote(out) + " --to fasta --trim-5 10 --trim-3 fixed:500").code, 0);
    std::ifstream in(out);
    std::string line, text;
    std::getline(in, line);
    // The FASTA header is the file name without its extension.
    EXPECT_EQ(line, ">310");
    while (std::getline(in, line))
        text += line;
    EXPECT_EQ(text, bases.substr(10, 490));

    const fs::path svg = m_dir / "310.svg";
    const CliRun r = Cli("trace " + Quote(abi) + " --svg " + Quote(svg));
    ASSERT_EQ(r.code, 0);
    // Even with --svg, the command prints tab-separated name and value lines on standard output.
    EXPECT_NE(r.out.find("sample\tD11F\n"), std::string::npos);
    EXPECT_NE(r.out.find("points\t9826\n"), std::string::npos);
    std::stringstream picture;
    picture << std::ifstream(svg).rdbuf();
    const std::string s = picture.str();
    size_t letters = 0;
    // Every base letter in the picture uses font-size 11, so counting that attribute counts the
    // letters drawn.
    for (size_t at = s.find("font-size=\"11\""); at != std::string::npos; at = s.find("font-size=\"11\"", at + 1))
        ++letters;
    EXPECT_EQ(letters, bases.size());
    EXPECT_NE(s.find("310.ab1  D11F"), std::string::npos);
}
} // namespace
