// Strider (text).
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/StriderHandler.h"

using namespace plaintest;

// Each case reads its text and checks the name, the sequence and that m_nLength equals the
// sequence's length. The count is checked first, so a short result stops before indexing.
TEST(StriderReader, Rules)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::vector<std::string>> records; // name, sequence
    } cases[] = {
        {"name after the DNA marker; sequence lines joined",
         "; ### from DNA Strider ;-)\n; DNA sequence  pBR322 4363 b.p.\n;\nACGT ACGT\nTTGG\n//\n",
         {{"pBR322", "ACGTACGTTTGG"}}},
        {"first word after the marker as it stands (comma kept), blanks skipped",
         ";\n; DNA sequence     NC_1, 9 bases\n;\nACG\n//\n", {{"NC_1,", "ACG"}}},
        {"protein entry: no marker, no name", ";\n; Protein sequence  P1\n;\nMKV\n//\n", {{"", "MKV"}}},
        {"marker without a word after it", ";\n; DNA sequence  \n;\nAC\n//\n", {{"", "AC"}}},
        {"lines outside entries passed over; // right after the header line",
         "junk\n;\n; DNA sequence  a\n;\n//\nmore junk\n;\n; DNA sequence  b\n;\nGG\n//\n", {{"a", ""}, {"b", "GG"}}},
        {"the marker is found anywhere in the name line", ";\nx; DNA sequence  in\n;\nT\n//\n", {{"in", "T"}}},
        {"the file ends inside the header", "//\n;\n", {{"", ""}}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<StriderHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][1].c_str()) << c.what;
            EXPECT_EQ(recs[i].m_nLength, static_cast<int>(c.records[i][1].size())) << c.what;
        }
    }
}

TEST(StriderReader, Failures)
{
    // No "//" line: nothing read, the array untouched.
    Records none;
    // Without a closing "//" no entry is finished, so the result is 0 and no record is added.
    EXPECT_EQ(ReadWith<StriderHandler>(";\n; DNA sequence  a\n;\nACGT\n", none), 0);
    EXPECT_EQ(none.Size(), 0);

    // A stray comment line between entries opens one entry more than there
    // are "//" lines: the index error.
    Records recs;
    EXPECT_THROW(ReadWith<StriderHandler>(";\n; DNA sequence  a\n;\nAC\n//\n; stray\n", recs), CUserException);
}

TEST(StriderReader, RecognisedAndReadThroughTheConversionObject)
{
    Records recs;
    // ReadFile recognises the format itself and returns its number, 22 here. The second entry is a
    // protein entry, so it has no name and comes back as SEQTYPE_PROTEIN.
    EXPECT_EQ(ReadFile(std::string(TESSELON_TEST_DATA) + "/strider/two.strider", recs), 22);
    ASSERT_EQ(recs.Size(), 2);
    EXPECT_STREQ(recs[0].m_strName, "pBR322");
    EXPECT_EQ(recs[0].m_nLength, 120);
    EXPECT_EQ(recs[0].m_nType, SEQTYPE_DNA);
    EXPECT_STREQ(recs[1].m_strName, "");
    EXPECT_STREQ(recs[1].m_strSequence, "MKVLAAGIVGLLLAQ");
    EXPECT_EQ(recs[1].m_nType, SEQTYPE_PROTEIN);
}

TEST(StriderCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    // Compares every file under strider/ with the expected values, with no exceptions listed.
    CheckCorpus("strider/", {});
}
