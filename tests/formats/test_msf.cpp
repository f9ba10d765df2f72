// MSF: writer layout and checksums, reader name and block rules, round trips,
// the cancelled-write mend and the real files of the corpus.
#include "tests/formats/AlignTestUtil.h"

#include "conversion/formats/MsfHandler.h"

using namespace aligntest;

using MsfCorpus = AlignFixture;
using MsfReader = AlignFixture;
using MsfRoundTrip = AlignFixture;
using MsfWriter = AlignFixture;

namespace
{
const int kMsf = 16;

// 2001-01-01 00:00 UTC; while the clock is fixed dates are formatted in UTC.
struct FixedClock
{
    FixedClock() { CTime::SetFixedTime(978307200); }
    ~FixedClock() { CTime::ClearFixedTime(); }
};
} // namespace

TEST_F(MsfWriter, ExactBytes)
{
    FixedClock clock;
    SilentAlignment();
    Records recs;
    recs.Add("alignment_one", "ACGT-ACGTA");
    recs.Add("alignment_two", "ACGTTACG~T");
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kMsf, recs, &nResult, "fixed.msf");
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(bytes,
              "fixed.msf  MSF: 10  Type: N  January 01, 2001  00:00  Check: 7660 ..\n"
              "\n"
              " Name: alignmen         Len:    10  Check: 3811  Weight:   1.00\n"
              " Name: alignm~1         Len:    10  Check: 3849  Weight:   1.00\n"
              "\n"
              "//\n"
              "\n"
              "alignmen    ACGT.ACGTA\n"
              "alignm~1    ACGTTACG.T\n"
              "\n");
}

TEST_F(MsfWriter, BlocksOfFiftyInGroupsOfTen)
{
    SilentAlignment();
    Records recs;
    std::string strText;
    for (int i = 0; i < 120; ++i)
        strText += static_cast<char>('A' + i % 26);
    recs.Add("p", strText.c_str(), "", SEQTYPE_PROTEIN);
    recs.Add("n", "ACGT", "", SEQTYPE_DNA);
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kMsf, recs, &nResult);
    ASSERT_EQ(nResult, 1);
    EXPECT_NE(bytes.find("  MSF: 120  Type: P  "), std::string::npos);  // the first record decides
    const size_t nBlocks = bytes.find("//\n\n");
    ASSERT_NE(nBlocks, std::string::npos);
    EXPECT_EQ(bytes.substr(nBlocks + 4),
              "p           " + strText.substr(0, 10) + " " + strText.substr(10, 10) + " " + strText.substr(20, 10) +
                  " " + strText.substr(30, 10) + " " + strText.substr(40, 10) + "\n" +
                  "n           ACGT...... .......... .......... .......... ..........\n\n" +
                  "p           " + strText.substr(50, 10) + " " + strText.substr(60, 10) + " " +
                  strText.substr(70, 10) + " " + strText.substr(80, 10) + " " + strText.substr(90, 10) + "\n" +
                  "n           .......... .......... .......... .......... ..........\n\n" +
                  "p           " + strText.substr(100, 10) + " " + strText.substr(110, 10) + "\n" +
                  "n           .......... ..........\n\n");
}

TEST_F(MsfWriter, Checksums)
{
    struct Case
    {
        std::string text;
        int nCheck;
    } cases[] = {
        {"abc", 398},                        // upper-cased: 65 + 66 * 2 + 67 * 3
        {std::string(58, 'A'), 7510},        // weights run 1..57, then start again
        {"", 0},
        {"....", 46 * 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsfHandler::Checksum(c.text.c_str(), static_cast<int>(c.text.size())), c.nCheck) << c.text;
}

TEST_F(MsfWriter, EmptyListAndEmptyAlignment)
{
    SilentAlignment();
    Records none;
    int nResult = -1;
    EXPECT_EQ(WriteBytesOf(kMsf, none, &nResult), "<no file>");
    EXPECT_EQ(nResult, 0);

    // A single empty record: a legitimately empty alignment is still written.
    Records recs;
    recs.Add("e", "");
    const std::string bytes = WriteBytesOf(kMsf, recs, &nResult, "e.msf");
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(bytes.substr(0, 17), "e.msf  MSF: 0  Ty");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "//\n\n");
}

TEST_F(MsfReader, NameAndBlockRules)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<std::string, std::string>> records; // name, text
    } cases[] = {
        {"x.msf  MSF: 14  Type: N  Check: 1 ..\n\n Name: seq1  Len: 14\n Name: seq2  Len: 14\n\n//\n\n"
         "         1          14\n   seq1 ACGTACGTAC ACGT\n   seq2 TTTTTTTTTT TT..\n",
         {{"seq1", "ACGTACGTACACGT"}, {"seq2", "TTTTTTTTTTTT.."}}},
        // Blocks start at the first record's name; rulers and blank lines are
        // skipped; the other lines of a block are taken whatever they hold.
        {"MSF: 4\n Name: a oo\n Name: b oo\n//\na AC\nb GT\n\n  1  2\na GG\nzz CC\n", {{"a", "ACGG"}, {"b", "GTCC"}}},
        // "Name:" anywhere in a header line; a name at the end of its line.
        {"MSF: 2\nxx Name: first\n Name: second Len: 2\n//\nfirst A~\nsecond -A\n",
         {{"first", "A~"}, {"second", "-A"}}},
        // The file ends inside a block.
        {"MSF: 2\n Name: a x\n Name: b x\n Name: c x\n//\na AC\nb GT\n", {{"a", "AC"}, {"b", "GT"}, {"c", ""}}},
        // No "//" line: no records.
        {"MSF: 2\n Name: a x\na AC\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<MsfHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.bytes;
        ASSERT_EQ(recs.Size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(Str(recs[i].m_strName), c.records[i].first) << c.bytes;
            EXPECT_EQ(Str(recs[i].m_strSequence), c.records[i].second) << c.bytes;
        }
    }
}

TEST_F(MsfReader, IndexErrors)
{
    const char* cases[] = {
        "MSF: 2\n Name:\n//\n",                  // the line ends before the name
        "MSF: 2\n Name: a x\n Name: b x\n//\na AC\nbGT\n",   // a block line without a space
    };
    for (const char* bytes : cases)
    {
        Records recs;
        EXPECT_THROW(ReadWith<MsfHandler>(bytes, recs), CUserException) << bytes;
    }
}

TEST_F(MsfReader, CountingTwiceGivesTheSameCount)
{
    const std::string path = WriteBytes("two.msf", "MSF: 2\n Name: a x\n Name: b x\n//\na AC\nb GT\n");
    MsfHandler handler(new HVStdioFile(path.c_str(), CFile::modeRead), path.c_str());
    EXPECT_EQ(handler.GetSeqCount(), 2);
    EXPECT_EQ(handler.GetSeqCount(), 2);
}

TEST_F(MsfRoundTrip, NamesAndTexts)
{
    SilentAlignment();
    Records recs;
    std::string strLong;
    for (int i = 0; i < 137; ++i)
        strLong += "acgtn-"[i % 6];
    recs.Add("alignment_one", strLong.c_str());
    recs.Add("alignment_two", "ACGT~ACGT");
    const std::string path = ScratchDir() + "/round.msf";
    ASSERT_EQ(WriteFile(path, kMsf, recs), 1);

    Records back;
    int nResult = 0;
    ASSERT_EQ(ReadFile(path, back, &nResult), kMsf);
    ASSERT_EQ(nResult, 2);
    EXPECT_STREQ(back[0].m_strName, "alignmen");
    EXPECT_STREQ(back[1].m_strName, "alignm~1");
    std::string strWritten = strLong;
    for (char& c : strWritten)
        c = c == '-' ? '.' : c;
    EXPECT_EQ(Str(back[0].m_strSequence), strWritten);
    EXPECT_EQ(Str(back[1].m_strSequence), "ACGT.ACGT" + std::string(128, '.'));
}

TEST_F(MsfCorpus, ReadsAsThePeersDo)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    const CorpusCheck checks[] = {
        // Four records stop short of the alignment length; peers pad them, we keep what is written.
        {"msf/W_prot.msf", kMsf, 0, Compare::Names},
        {"msf/bioperl_cysprot1a.msf", kMsf, 0, Compare::All},
        // BioPerl cuts the "/9-246" range off the names; we keep the whole word.
        {"msf/bioperl_testaln.msf", kMsf, 0, Compare::Texts},
        {"msf/bioruby_pileup-aa.msf", kMsf, 0, Compare::All},
        {"msf/hedgehog.emboss.msf", kMsf, 0, Compare::All},
        {"msf/hedgehog.readseq.msf", kMsf, 0, Compare::All},
        {"msf/opuntia.emboss.msf", kMsf, 0, Compare::All},
    };
    for (const CorpusCheck& check : checks)
        CheckCorpus<MsfHandler>(check);
}
