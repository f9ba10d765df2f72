// PHYLIP (interleaved): writer layout, reader block and name rules, hostile
// counts, round trips and the real files of the corpus.
#include "tests/formats/AlignTestUtil.h"

#include "conversion/formats/PhylipHandler.h"

using namespace aligntest;

using PhylipCorpus = AlignFixture;
using PhylipReader = AlignFixture;
using PhylipRoundTrip = AlignFixture;
using PhylipWriter = AlignFixture;

namespace
{
const int kPhylip = 18;
} // namespace

TEST_F(PhylipWriter, ExactBytes)
{
    SilentAlignment();
    Records recs;
    recs.Add("alpha beta one", "ACGTACGTACACGTACGTACACGTACGTACACGTACGTACACGTACGTACGGGGGCCCCC");
    recs.Add("alpha beta two", "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTAAAAA-----");
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kPhylip, recs, &nResult);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(bytes,
              "    2     60\n"
              "alpha_be  ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC\n"
              "alpha_~1  TTTTTTTTTT TTTTTTTTTT TTTTTTTTTT TTTTTTTTTT TTTTTTTTTT\n"
              "\n"
              "          GGGGGCCCCC\n"
              "          AAAAA-----\n"
              "\n");
    // The host's records keep their names.
    EXPECT_STREQ(recs[0].m_strName, "alpha beta one");
}

TEST_F(PhylipWriter, LongNamesAndPadding)
{
    SilentAlignment(1);
    Records recs;
    recs.Add("Escherichia_coli_K12", "ACGTA");
    recs.Add("b", "AC");
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kPhylip, recs, &nResult);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(bytes, "    2      5\nEscheric  ACGTA\nb         AC---\n\n");
}

TEST_F(PhylipWriter, HeaderNumbersNeverRunTogether)
{
    // From 1,000,000 columns on the column count does not fit its field; a
    // blank keeps it apart from the record count, and the file is still
    // PHYLIP when read back.
    SilentAlignment();
    for (const int nColumns : {999999, 1000000})
    {
        Records recs;
        recs.Add("one", std::string(static_cast<size_t>(nColumns), 'A').c_str());
        int nResult = 0;
        const std::string bytes = WriteBytesOf(kPhylip, recs, &nResult, "wide.phy");
        ASSERT_EQ(nResult, 1);
        EXPECT_EQ(bytes.substr(0, bytes.find('\n')), nColumns == 999999 ? "    1 999999" : "    1 1000000");
        Records back;
        int nRead = 0;
        EXPECT_EQ(ReadFile(ScratchDir() + "/wide.phy", back, &nRead), kPhylip) << nColumns;
        EXPECT_EQ(nRead, 1);
        if (back.Size() == 1)
        {
            EXPECT_EQ(back[0].m_nLength, nColumns);
        }
    }
}

TEST_F(PhylipWriter, NothingWrittenWithoutColumns)
{
    SilentAlignment(0);     // truncate to the shortest text, which is empty
    Records recs;
    recs.Add("a", "ACGT");
    recs.Add("b", "");
    int nResult = -1;
    EXPECT_EQ(WriteBytesOf(kPhylip, recs, &nResult), "<no file>");
    EXPECT_EQ(nResult, 0);
}

TEST_F(PhylipReader, BlockAndNameRules)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<std::string, std::string>> records; // name, text
    } cases[] = {
        {"2 10\nname1     ACGTA CGTAC\nname2     TTTTT TTTTT\n", {{"name1", "ACGTACGTAC"}, {"name2", "TTTTTTTTTT"}}},
        // Later blocks are all text, whatever their first ten columns hold.
        {"2 15\nab        ACGTA\ncd        TTTTT\n\nCCCCC GGGGG\nAAAAA TTTTT\n",
         {{"ab", "ACGTACCCCCGGGGG"}, {"cd", "TTTTTAAAAATTTTT"}}},
        // Blanks inside the ten-column name field stay in the name.
        {"  1   5\nHomo sapieACGTA\n", {{"Homo sapie", "ACGTA"}}},
        // The file ends inside a block: the last record has no text.
        {"3 4\na         ACGT\nb         ACGT\n", {{"a", "ACGT"}, {"b", "ACGT"}, {"", ""}}},
        // Empty lines only separate blocks; an empty line inside a block is skipped
        // only where a block starts.
        {"2 4\n\n\na         AC\nb         GT\n\n\nGT\nAC\n", {{"a", "ACGT"}, {"b", "GTAC"}}},
        // Counts that cannot be true give no records at all.
        {"0 10\na         ACGT\n", {}},
        {"no number\na         ACGT\n", {}},
        {"-3 10\na         ACGT\n", {}},
        {"2000000000 10\na         ACGT\n", {}},
        {"99999999999999999999 10\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<PhylipHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.bytes;
        ASSERT_EQ(recs.Size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(Str(recs[i].m_strName), c.records[i].first) << c.bytes;
            EXPECT_EQ(Str(recs[i].m_strSequence), c.records[i].second) << c.bytes;
        }
    }
}

TEST_F(PhylipReader, ShortFirstBlockLineIsAnIndexError)
{
    Records recs;
    EXPECT_THROW(ReadWith<PhylipHandler>("2 4\nab ACGT\ncd ACGT\n", recs), CUserException);
}

TEST_F(PhylipRoundTrip, NamesAndTextsSurvive)
{
    SilentAlignment();
    Records recs;
    recs.Add("first", "ACGT-.~ACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTAC");
    recs.Add("second", "TTGCAAGCTTGCAAGCTTGCAAGCTTGCAAGCTTGCAAGCTTGCAAGCTTGCAAGCTTGCA");
    recs.Add("first", "ACGTACGT");
    const std::string path = ScratchDir() + "/round.phy";
    ASSERT_EQ(WriteFile(path, kPhylip, recs), 1);

    Records back;
    int nResult = 0;
    ASSERT_EQ(ReadFile(path, back, &nResult), kPhylip);
    ASSERT_EQ(nResult, 3);
    EXPECT_STREQ(back[0].m_strName, "first");
    EXPECT_STREQ(back[1].m_strName, "second");
    EXPECT_STREQ(back[2].m_strName, "first~1");
    // Gaps come back as "-": a "." would mean "as the first sequence" in PHYLIP.
    EXPECT_EQ(Str(back[0].m_strSequence), "ACGT---" + Str(recs[0].m_strSequence).substr(7));
    EXPECT_STREQ(back[1].m_strSequence, recs[1].m_strSequence);
    EXPECT_EQ(Str(back[2].m_strSequence), "ACGTACGT" + std::string(53, '-'));   // padded to the longest text
}

TEST_F(PhylipCorpus, ReadsAsThePeersDo)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    const CorpusCheck checks[] = {
        // Its blocks are separated by a line holding one space, which is not
        // empty and so is read as the first record's line of the next block.
        {"phylip/bioperl_testaln.phylip", kPhylip, 10, Compare::Names},
        {"phylip/hedgehog.readseq.phy", kPhylip, 10, Compare::All},
        {"phylip/hennigian.phy", kPhylip, 10, Compare::All},
        {"phylip/interlaced.phy", kPhylip, 10, Compare::All},
        {"phylip/interlaced2.phy", kPhylip, 10, Compare::All},
        {"phylip/opuntia.emboss.phy", kPhylip, 10, Compare::All},
        // Sequential, but each record on one line: recognised and read as interleaved.
        {"phylip/sequential2.phy", kPhylip, 10, Compare::All},
    };
    for (const CorpusCheck& check : checks)
        CheckCorpus<PhylipHandler>(check);
}

TEST_F(PhylipCorpus, SequentialFilesAreNotRead)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    // Recognised as "PHYLIP Sequential", a catalogue row without a handler.
    for (const char* file : {"phylip/sequential.phy", "phylip/bioperl_noninterleaved.phy"})
    {
        Records recs;
        EXPECT_EQ(ReadFile(CorpusDir() + "/" + file, recs), -1) << file;
        CSeqio seqio;
        EXPECT_EQ(seqio.Open((CorpusDir() + "/" + file).c_str(), CFile::modeRead, 0, 0), 0) << file;
        EXPECT_EQ(seqio.GetFormat(), 19) << file;
    }
}
