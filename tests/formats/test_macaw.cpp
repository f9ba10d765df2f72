// Macaw.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/MacawHandler.h"

using namespace plaintest;

TEST(MacawReader, Rules)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        // One triple per expected record, in file order; an empty string means the reader leaves
        // that field empty.
        std::vector<std::vector<std::string>> records; // name, description, sequence
    } cases[] = {
        {"names, titles and a gap-seq over three lines",
         "sequences {\n  id \"s1\",\n    title \"one ~\",\n  id \"s2\",\n    title \"two\",\n}\n"
         "worksheet {\n { gap-seq \"AC\nGT--\nAC\",\n { gap-seq \"\nT T-A\nA\"\n}\n",
         {{"s1", "one", "ACGT--AC"}, {"s2", "two", "TT-AA"}}},
        {"id lines only at index 2; the line after an id is always its title line",
         "sequences {\n   id \"no\",\nxid \"no\",\n  id \"a\",\n  id \"swallowed\",\n  id \"b\",\n  title \"tb\"\n}\n"
         "worksheet\n gap-seq \"\nA\"\n gap-seq \"\nC\"\n gap-seq \"\nG\"\n",
         {{"a", "", "A"}, {"b", "tb", "C"}, {"", "", "G"}}},
        {"a gap-seq at column 1 is not taken; one without a quote takes a record",
         "sequences\n  id \"a\"\n  title \"x\"\n  id \"b\"\n  title \"y\"\n}\nworksheet\ngap-seq \"\nTT\"\n gap-seq\n"
         " gap-seq \"\nCC\",\n",
         {{"a", "x", ""}, {"b", "y", "CC"}}},
        {"no worksheet: names only", "sequences\n  id \"a\"\n  title \"t\"\n}\n", {{"a", "t", ""}}},
        {"the names block ends at a } line; later ids are not counted",
         "sequences\n  id \"a\"\n  title \"t\"\n}\nother\n  id \"z\"\n", {{"a", "t", ""}}},
    };
    // In the first case the gap-seq lines join without their line breaks, so "AC", "GT--" and "AC"
    // give ACGT--AC, and the space inside "T T-A" is dropped to give TT-AA.
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<MacawHandler>(c.bytes, recs);
        // The answer must match the expected count before any field is compared, so a short read
        // stops here instead of indexing past c.records.
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        ASSERT_EQ(recs.Size(), n) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what << " #" << i;
            EXPECT_STREQ(recs[i].m_strDescription, c.records[i][1].c_str()) << c.what << " #" << i;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][2].c_str()) << c.what << " #" << i;
        }
    }
}

// A file with no usable names block must answer 0 and append nothing. A worksheet with more
// gap-seq entries than records instead raises CUserException rather than returning.
TEST(MacawReader, Failures)
{
    // No names block, or one without id lines: no records.
    for (const char* bytes : {"", "MacawDataFile\nworksheet\n", "sequences {\n}\n"})
    {
        Records recs;
        EXPECT_EQ(ReadWith<MacawHandler>(bytes, recs), 0) << bytes;
        EXPECT_EQ(recs.Size(), 0) << bytes;
    }
    // More gap-seq entries than records: the index error, also with no
    // record at all.
    for (const char* bytes : {"sequences\n  id \"a\"\n  t\n}\nworksheet\n gap-seq \"\nA\"\n gap-seq \"\nC\"\n",
                              "sequences\n}\nworksheet\n gap-seq\n"})
    {
        Records recs;
        // The second input has no id line at all, so even its single bare gap-seq exceeds the zero
        // records.
        EXPECT_THROW(ReadWith<MacawHandler>(bytes, recs), CUserException) << bytes;
    }
}

TEST(MacawReader, RecognisedAndReadThroughTheConversionObject)
{
    Records recs;
    // ReadFile answers the format it recognised, which is 15 for Macaw, not the number of records
    // read.
    EXPECT_EQ(ReadFile(std::string(TESSELON_TEST_DATA) + "/macaw/three.mcw", recs), 15);
    ASSERT_EQ(recs.Size(), 3);
    const char* names[] = {"alpha", "beta", "gamma"};
    const char* titles[] = {"first sequence", "second sequence", "third"};
    const char* seqs[] = {"ACGT--ACGTACG", "TTGT--ACGAACC", "AC-T--ACG-AGG"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(recs[i].m_strName, names[i]);
        EXPECT_STREQ(recs[i].m_strDescription, titles[i]);
        EXPECT_STREQ(recs[i].m_strSequence, seqs[i]);
        // Each expected text is 13 characters counting its gaps, so the length includes gap
        // characters.
        EXPECT_EQ(recs[i].m_nLength, 13);
    }
}
