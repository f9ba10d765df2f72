// PIR/NBRF.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/PirHandler.h"

using namespace plaintest;

// Each case reads its text with the PIR handler and checks the record count before any indexing.
// The loop bound is then the count that ReadWith returned, so a case that yields too few records
// stops the test instead of reading past the array.
TEST(PirReader, Rules)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::vector<std::string>> records; // name, description, sequence
    } cases[] = {
        {"name after ';', description line, closing '*' kept",
         ">P1;CYC_HUMAN\ncytochrome c\nMGDVE KGKKI\n 11 FVQK*\n", {{"CYC_HUMAN", "cytochrome c", "MGDVEKGKKIFVQK*"}}},
        {"no ';': the whole line with '>' is the name", ">SEQ1\ndesc\nACGT\n", {{">SEQ1", "desc", "ACGT"}}},
        {"the line after a header is the description whatever it holds",
         ">DL;A\nACGT\nGG\n>DL;B\n\nTT\n", {{"A", "ACGT", "GG"}, {"B", "", "TT"}}},
        {"a header as description line swallows that entry",
         ">DL;A\n>DL;B\nTT\n", {{"A", ">DL;B", "TT"}, {"", "", ""}}},
        {"annotation lines of a full entry (a letter and ';') are not sequence",
         ">P1;CCHU\ncytochrome c\nMGDVEKGKKI FVQK*\nC;Species: Homo sapiens (man)\nR;Evans, M.J.\n"
         "A;Title: cytochrome c\nF;1-104/Product: cytochrome c\nc;lower case too\n>P1;X\nx\n;A\nA;\n",
         {{"CCHU", "cytochrome c", "MGDVEKGKKIFVQK*"}, {"X", "x", ";A"}}},
        {"empty lines and lines before the first header ignored; empty name after ';'",
         "junk\n\n>DL;\nd\n\nAC\n\nGT\n", {{"", "d", "ACGT"}}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<PirHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strDescription, c.records[i][1].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][2].c_str()) << c.what;
        }
    }
    // "ACGT*" gives a length of 5 because the closing '*' stays in the text and is counted like
    // the other letters.
    Records star;
    ASSERT_EQ(ReadWith<PirHandler>(">DL;N\nn\nACGT*\n", star), 1);
    EXPECT_EQ(star[0].m_nLength, 5);
    EXPECT_EQ(star[0].m_nType, SEQTYPE_NUCLEOTIDE) << "the '*' counts as a letter shared with proteins";
}

// Each record becomes a header line, a description line and sequence lines of at most 50 letters,
// which is why 51 'M's come out as 50 plus 1. Names are cut to eight characters and a blank
// becomes '_'. The second "EXAMPLE123" becomes "EXAMPL~1" so it stays apart from the first.
TEST(PirWriter, ExactBytesNamesAndRoundTrip)
{
    SilentExport(true);
    Records recs;
    recs.Add("AB", "ACGT", "test");
    // SEQTYPE_PROTEIN is what puts ">P1;" in front of this record's name; the other three records
    // get ">DL;".
    recs.Add("EXAMPLE123", std::string(51, 'M').c_str(), "", SEQTYPE_PROTEIN);
    recs.Add("EXAMPLE123", std::string(50, 'C').c_str(), "x");
    // An empty text writes no sequence line at all: the expected bytes end right after the
    // description "empty".
    recs.Add("has blank", "", "empty");
    const std::string path = ScratchDir() + "/out.pir";
    // The catalogue does not offer PIR/NBRF for writing; the handler writes it.
    ASSERT_EQ(WriteWith<PirHandler>(path, recs, LINEEND_CRLF), 4);
    EXPECT_EQ(ReadBytes(path), ">DL;AB\r\ntest\r\nACGT\r\n"
                               ">P1;EXAMPLE1\r\n\r\n" + std::string(50, 'M') + "\r\nM\r\n"
                               ">DL;EXAMPL~1\r\nx\r\n" + std::string(50, 'C') + "\r\n"
                               ">DL;has_blan\r\nempty\r\n");

    Records back;
    // ReadFile recognises the format on its own and returns its number, 20 here. The cut name
    // "EXAMPLE1" and the 51-letter protein text come back as they were written.
    ASSERT_EQ(ReadFile(path, back), 20);
    ASSERT_EQ(back.Size(), 4);
    EXPECT_STREQ(back[1].m_strName, "EXAMPLE1");
    EXPECT_STREQ(back[1].m_strSequence, recs[1].m_strSequence);
    EXPECT_STREQ(back[2].m_strDescription, "x");
    EXPECT_STREQ(back[3].m_strSequence, "");
}

TEST(PirCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    // bioperl_seqfile.pir #3 holds commas in its sequence, which our clean-up
    // drops; the peer keeps them.
    CheckCorpus("pir/", {}, {{"pir/bioperl_seqfile.pir#3", 138}}, true);
}
