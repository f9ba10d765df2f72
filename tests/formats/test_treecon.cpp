// TreeCon: writer layout, the length-driven record rule, its two errors,
// round trips and the files of the corpus.
#include "tests/formats/AlignTestUtil.h"

#include "conversion/formats/TreeConHandler.h"

using namespace aligntest;

using TreeConCorpus = AlignFixture;
using TreeConReader = AlignFixture;
using TreeConRoundTrip = AlignFixture;
using TreeConWriter = AlignFixture;

namespace
{
const int kTreeCon = 24;
} // namespace

TEST_F(TreeConWriter, ExactBytes)
{
    SilentAlignment();
    Records recs;
    std::string strLong;
    for (int i = 0; i < 130; ++i)
        strLong += "ACGT"[i % 4];
    const std::string strName41(41, 'n');
    recs.Add(strName41.c_str(), strLong.c_str());
    recs.Add("gapped one", "A.C~G*T");
    int nResult = 0;
    EXPECT_EQ(WriteBytesOf(kTreeCon, recs, &nResult),
              "130\n" + strName41.substr(0, 40) + "\n" + strLong.substr(0, 60) + "\n" + strLong.substr(60, 60) +
                  "\n" + strLong.substr(120) + "\ngapped one\nA-C-G-T" + std::string(53, '-') + "\n" +
                  std::string(60, '-') + "\n" + std::string(10, '-') + "\n");
    EXPECT_EQ(nResult, 1);
}

TEST_F(TreeConWriter, NothingWrittenWithoutColumns)
{
    SilentAlignment(0);
    Records recs;
    recs.Add("a", "ACGT");
    recs.Add("b", "");
    int nResult = -1;
    EXPECT_EQ(WriteBytesOf(kTreeCon, recs, &nResult), "<no file>");
    EXPECT_EQ(nResult, 0);
}

TEST_F(TreeConReader, LengthDrivenRecords)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<std::string, std::string>> records; // name, text
    } cases[] = {
        // Ten counted characters end the record: the next line is a name.
        {"10\n  first name \nACGTA\nCG-TT\nsecond\nAAAAAAAAAA\n", {{"first name", "ACGTACG-TT"}, {"second", "AAAAAAAAAA"}}},
        // Digits and spaces do not count and are cleaned away.
        {"4\na\n12 AC\n34 GT\nb\nTTTT\n", {{"a", "ACGT"}, {"b", "TTTT"}}},
        // "." and "~" do not count, so the record takes another line.
        {"4\na\nA..C\n~GT\nb\nTTTT\n", {{"a", "A..C~GT"}, {"b", "TTTT"}}},
        // A blank name line ends the list even with more text after it.
        {"2\na\nAC\n   \nb\nGT\n", {{"a", "AC"}}},
        // A name of exactly forty characters is accepted.
        {"2\nABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\nAC\n", {{"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", "AC"}}},
        // No length, length 0 or a negative length: nothing.
        {"0\na\nAC\n", {}},
        {"x\na\nAC\n", {}},
        {"-5\na\nAC\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<TreeConHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.bytes;
        ASSERT_EQ(recs.Size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(Str(recs[i].m_strName), c.records[i].first) << c.bytes;
            EXPECT_EQ(Str(recs[i].m_strSequence), c.records[i].second) << c.bytes;
        }
    }
}

TEST_F(TreeConReader, ErrorsGiveNoRecords)
{
    const char* kName = "Tesselon: TreeCon error: Sequence names cannot exceed 40 characters.";
    const char* kEnd = "Tesselon: Treecon error: Unexpected end of sequence.";
    const std::pair<const char*, const char*> cases[] = {
        {"2\nABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK\nAC\n", kName},   // 41-character name
        {"2\na\nAC\nABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK   \n", kName},
        {"10\na\nACGTA\n", kEnd},                                     // ends before ten counted
        {"2\na\nAC\nb\n", kEnd},                                       // the last record has no text
    };
    for (const auto& c : cases)
    {
        m_ui.ClearRecords();
        Records recs;
        EXPECT_EQ(ReadWith<TreeConHandler>(c.first, recs), 0) << c.first;
        EXPECT_EQ(recs.Size(), 0) << c.first;
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u) << c.first;
        EXPECT_EQ(MessageTexts()[0], c.second) << c.first;
        EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONSTOP));
    }
}

TEST_F(TreeConRoundTrip, NamesAndTexts)
{
    SilentAlignment();
    Records recs;
    recs.Add("Escherichia coli K12", "ACGTTGCA.ACGT~TGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTG");
    recs.Add("x", "AC");
    const std::string path = ScratchDir() + "/round.seq";
    ASSERT_EQ(WriteFile(path, kTreeCon, recs), 1);

    Records back;
    int nResult = 0;
    ASSERT_EQ(ReadFile(path, back, &nResult), kTreeCon);
    ASSERT_EQ(nResult, 2);
    EXPECT_STREQ(back[0].m_strName, "Escherichia coli K12");
    EXPECT_STREQ(back[0].m_strSequence, "ACGTTGCA-ACGT-TGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTGCAACGTTG");
    EXPECT_EQ(Str(back[1].m_strSequence), "AC" + std::string(62, '-'));
}

TEST_F(TreeConCorpus, ReadsAsThePeersDo)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    const CorpusCheck checks[] = {
        {"treecon/opuntia.emboss.treecon", kTreeCon, 0, Compare::All},
        {"treecon/hedgehog_protein.emboss.treecon", kTreeCon, 0, Compare::All},
        {"treecon/reference_dna2.emboss.treecon", kTreeCon, 0, Compare::All},
    };
    for (const CorpusCheck& check : checks)
        CheckCorpus<TreeConHandler>(check);
}
