// GDE.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/GdeHandler.h"

using namespace plaintest;

TEST(GdeReader, Rules)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::vector<std::string>> records; // name, description, sequence
    } cases[] = {
        {"fields, sequence-ID ignored, sequence over two lines",
         "{\nname \"seq1\"\ndescrip \"test\"\nsequence-ID \"X1\"\nsequence \"\nACGT\nACGT\"\n}\n",
         {{"seq1", "test", "ACGTACGT"}}},
        {"data on the sequence line itself is not taken", "{\nname \"a\"\nsequence \"TTTT\nACGT\"\n}\n",
         {{"a", "", "ACGT"}}},
        {"the block ends at the first line with a quote; a quote before blanks stays",
         "{\nsequence \"\nAC\" \nGG\n}\n", {{"", "", "AC\""}}},
        {"the block ends at a } line without a quote", "{\nsequence \"\nACGT\n}\nname \"late\"\n", {{"", "", "ACGT"}}},
        {"name without closing quote leaves the name; a later name replaces",
         "{\nname \"open\ndescrip \"d1\"\ndescrip \"d2\"\nsequence \"\nA\"\n}\n{\nname \"x\"\nname \"y\"\nsequence \"\nC\"\n}\n",
         {{"", "d2", "A"}, {"y", "", "C"}}},
        {"case-sensitive field names; other fields ignored",
         "{\nName \"no\"\ntype \"DNA\"\nname \"yes\"\nSequence \"\nsequence \"\nGG\"\n}\n", {{"yes", "", "GG"}}},
        {"an indented brace neither counts nor opens", " {\n{\nname \"b\"\nsequence \"\nT\"\n}\n", {{"b", "", "T"}}},
        {"CRs at the end of a value removed", "{\nname \"r\r\"\nsequence \"\nA\"\n}\n", {{"r", "", "A"}}},
        {"end of file inside the block", "{\nsequence \"\nACGT\nGG", {{"", "", "ACGTGG"}}},
    };
    // Both the return value and the list size must match the expected count. In the third case the
    // line AC" followed by a blank ends the block because it holds a quote, but the quote is not
    // last on the line, so it is kept as AC" and GG is never read.
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<GdeHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        ASSERT_EQ(recs.Size(), n) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strDescription, c.records[i][1].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][2].c_str()) << c.what;
            // m_nLength is checked against the expected text, so it must follow the sequence
            // actually collected.
            EXPECT_EQ(recs[i].m_nLength, static_cast<int>(c.records[i][2].size())) << c.what;
        }
    }
}

TEST(GdeReader, EntryWithoutSequenceSwallowsTheNext)
{
    // The first entry runs past its "}" and ends at the next "{" line, which
    // it consumes: the second entry is lost, the third fills record 1, and
    // record 2 stays empty.
    Records recs;
    // Three unindented "{" lines give three records, whatever their contents.
    ASSERT_EQ(ReadWith<GdeHandler>("{\nname \"first\"\n}\n{\nname \"lost\"\nsequence \"\nAA\"\n}\n"
                                   "{\nname \"third\"\nsequence \"\nCC\"\n}\n",
                                   recs),
              3);
    EXPECT_STREQ(recs[0].m_strName, "first");
    EXPECT_STREQ(recs[0].m_strSequence, "");
    EXPECT_STREQ(recs[1].m_strName, "third");
    EXPECT_STREQ(recs[1].m_strSequence, "CC");
    EXPECT_STREQ(recs[2].m_strName, "");
    // The untouched third record still gets its type set.
    EXPECT_EQ(recs[2].m_nType, SEQTYPE_UNKNOWN);

    Records none;
    // The only brace is indented, so no entry is counted and no record is appended.
    EXPECT_EQ(ReadWith<GdeHandler>("no entries\n {\n", none), 0);
    EXPECT_EQ(none.Size(), 0);
}

TEST(GdeReader, RecognisedAndReadThroughTheConversionObject)
{
    Records recs;
    // The return value 12 is the code that recognition reports for this file.
    EXPECT_EQ(ReadFile(std::string(TESSELON_TEST_DATA) + "/gde/two.gde", recs), 12);
    ASSERT_EQ(recs.Size(), 2);
    EXPECT_STREQ(recs[0].m_strName, "HUMAN");
    EXPECT_STREQ(recs[0].m_strDescription, "Homo sapiens 5S rRNA");
    EXPECT_STREQ(recs[0].m_strSequence, "GUCUACGGCCAUACCACCCUGAACGCGCCCGAUCUCGUCUGAUCUCGGAAGCUAAGCAGGGUCGGGCCUGGUUAGUACUUGGAUGGGAGACCGCCUGGGAAUACCGGGUGCUGUAGGCUUU");
    // The text uses U and no T, and it is typed as RNA.
    EXPECT_EQ(recs[0].m_nType, SEQTYPE_RNA);
    EXPECT_STREQ(recs[1].m_strName, "YEAST");
    EXPECT_EQ(recs[1].m_nLength, 60);
}
