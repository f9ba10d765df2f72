// The command line reads the small sample of every format of this folder's
// newer readers, recognition included, and lists the format selections.
#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace
{
// Runs the program named by TESSELON_CLI through the shell, with stderr merged into stdout, and
// returns everything it printed. The exit status goes to *pStatus as pclose reports it, so 0 means
// success. If popen fails, the output is empty and *pStatus is left as the caller set it.
std::string RunCommand(const std::string& strArgs, int* pStatus)
{
    std::string out;
    // The program path is put in single quotes so that a path holding blanks stays one word for
    // the shell.
    FILE* pipe = popen((std::string("'") + TESSELON_CLI + "' " + strArgs + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    // Appends the output in 4096-byte chunks until fread returns 0 at the end of the program's
    // output.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    *pStatus = pclose(pipe);
    return out;
}
} // namespace

TEST(ReadCommand, SamplesOfTheNewerFormats)
{
    struct Case
    {
        const char* file;
        const char* format;
        const char* firstName;
    } cases[] = {
        {"dcse/small.dcs", "DCSE", "Homo sapiens"},       {"dnasis/small.seq", "DNASIS", "small"},
        {"gde/two.gde", "GDE", "HUMAN"},                  {"macaw/three.mcw", "Macaw", "alpha"},
        {"strider/two.strider", "Strider", "pBR322"},     {"strider_binary/small.str", "Strider Binary", "small"},
    };
    for (const Case& c : cases)
    {
        // The data path is quoted for the same reason as the program path.
        const std::string path = std::string("'") + TESSELON_TEST_DATA + "/" + c.file + "'";
        int nStatus = -1;
        const std::string detect = RunCommand("detect " + path, &nStatus);
        EXPECT_EQ(nStatus, 0) << detect;
        EXPECT_NE(detect.find(c.format), std::string::npos) << c.file << ": " << detect;
        const std::string read = RunCommand("read " + path, &nStatus);
        EXPECT_EQ(nStatus, 0) << read;
        // A listing line of the read command starts with the record index, a tab and the name, so
        // "0\t" plus the name checks the first record.
        EXPECT_NE(read.find(std::string("0\t") + c.firstName + "\t"), std::string::npos) << c.file << ": " << read;
    }
}

TEST(FormatsCommand, SelectionsAndFilters)
{
    int nStatus = -1;
    // 0x800 here and 2048 below are the same mask, written once in hex and once in decimal, so
    // both spellings must be accepted.
    std::string out = RunCommand("formats --mask 0x800", &nStatus);
    EXPECT_EQ(nStatus, 0);
    std::string names;
    size_t nPos = 0;
    // Each pass cuts one line at '\n' and takes its second tab-separated field, the format name.
    // For a last line without '\n', find gives npos, substr takes the rest, and the loop ends.
    while (nPos < out.size())
    {
        const size_t nEnd = out.find('\n', nPos);
        const std::string line = out.substr(nPos, nEnd - nPos);
        const size_t t1 = line.find('\t');
        if (line[0] != '#')  // the header line
            names += line.substr(t1 + 1, line.find('\t', t1 + 1) - t1 - 1) + ";";
        nPos = nEnd == std::string::npos ? out.size() : nEnd + 1;
    }
    EXPECT_EQ(names, "Clustal;DCSE;FASTA;FASTA (Strict);MSF;Macaw;Nexus/PAUP;PHYLIP Interleaved;TreeCon;");

    out = RunCommand("formats --writable --readable --mask 2048", &nStatus);
    EXPECT_EQ(nStatus, 0);
    // The first row after the header line must be Clustal with number 2. rfind(x, 0) == 0 is a
    // starts-with test.
    EXPECT_EQ(out.substr(out.find('\n') + 1).rfind("2\tClustal\t", 0), 0u) << out;
    EXPECT_EQ(out.find("DCSE"), std::string::npos) << "DCSE is not writable";

    out = RunCommand("formats --readable", &nStatus);
    EXPECT_EQ(out.substr(out.find('\n') + 1).rfind("0\tABI\t", 0), 0u) << out;
    EXPECT_NE(out.find("\n25\tStrider Binary\t"), std::string::npos) << out;
    EXPECT_EQ(out.find("\tASN\t"), std::string::npos) << out;

    out = RunCommand("formats --filter --mask 0x1000 --amino-first", &nStatus);
    EXPECT_EQ(nStatus, 0);
    EXPECT_EQ(out.rfind("import\tAll files (*.*)|*.*|ABI (*.abi)|*.abi|", 0), 0u) << out;
    EXPECT_NE(out.find("\nexport\tFASTA (*.aa;*.nt)|*.aa;*.nt|FASTA (Sequin) (*.nt)|*.nt|DNASIS"), std::string::npos)
        << out;
    EXPECT_NE(out.find("FASTA (Strict) (*.aa;*.nt)|*.aa;*.nt|All files (*.*)|*.*||\n"), std::string::npos) << out;

    out = RunCommand("formats --filter --json", &nStatus);
    EXPECT_EQ(nStatus, 0);
    EXPECT_EQ(out.rfind("{\"import\":\"All files (*.*)|*.*|", 0), 0u) << out;

    // Each of these must end with a nonzero status: a mask that is not a number, a negative mask,
    // and two option combinations the command refuses.
    for (const char* bad : {"formats --mask nope", "formats --mask -1", "formats --filter --readable",
                            "formats --amino-first"})
    {
        RunCommand(bad, &nStatus);
        EXPECT_NE(nStatus, 0) << bad;
    }
}
