// DCSE.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/DcseHandler.h"

using namespace plaintest;

namespace
{
// A file with the given first line, three header lines and the data lines.
std::string DcseFile(const std::string& strFirst, std::initializer_list<std::string> lines)
{
    std::string s = strFirst + "\nheader 2\nheader 3\nheader 4\n";
    for (const std::string& line : lines)
        s += line + "\n";
    return s;
}

// A data line for alignment length L: the sequence area (2L + 2 characters),
// seven blanks, then the name at index 2L + 9.
std::string DataLine(int nL, const std::string& strName, char cFill = 'A')
{
    return std::string(static_cast<size_t>(2 * nL + 2), cFill) + std::string(7, ' ') + strName;
}
} // namespace

TEST(DcseReader, FirstLineRule)
{
    struct Case
    {
        const char* first;
        int nL; // 0: rejected
    } cases[] = {
        {"0 1402", 1402}, {"P 0 1402", 1402}, {"d 10 20", 10}, {"  r   3    9", 6},
        {"X 0 10", 0},    {"0 10 20", 0},     {"10 10", 0},    {"-1 5", 0},
        {"12", 0},        {"5 3", 0},         {"0 0", 0},      {"0\t10", 0},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        const int nL = c.nL != 0 ? c.nL : 5;
        Records recs;
        const int n = ReadWith<DcseHandler>(DcseFile(c.first, {DataLine(nL, "one"), DataLine(nL, "two")}), recs);
        if (c.nL == 0)
        {
            EXPECT_EQ(n, 0) << c.first;
            EXPECT_EQ(recs.Size(), 0) << c.first;
            continue;
        }
        ASSERT_EQ(n, 2) << c.first;
        EXPECT_STREQ(recs[1].m_strName, "two") << c.first;
        EXPECT_EQ(recs[0].m_nLength, 2 * nL + 2) << c.first;
    }
}

TEST(DcseReader, LineLengthsAgainstTheAlignmentLength)
{
    // With "0 10": L = 10, sequence area 0..21, name from index 29.
    Records recs;
    ASSERT_EQ(ReadWith<DcseHandler>(DcseFile("0 10", {"ACGTACGTAC", "ACGTACGTACGTACGT", std::string(29, 'C'),
                                                      DataLine(10, "name two", 'G'), "short", ""}),
                                    recs),
              4);
    // Records are filled in the order of the lines read; the lines counted
    // (10 or more characters) but too short to read (under 18) leave empty
    // records at the end.
    EXPECT_STREQ(recs[0].m_strName, "");
    EXPECT_STREQ(recs[0].m_strSequence, std::string(22, 'C').c_str());
    EXPECT_STREQ(recs[1].m_strName, "name two");
    EXPECT_STREQ(recs[1].m_strSequence, std::string(22, 'G').c_str());
    for (int i : {2, 3})
    {
        EXPECT_STREQ(recs[i].m_strSequence, "") << i;
        EXPECT_EQ(recs[i].m_nLength, 0) << i;
        EXPECT_EQ(recs[i].m_nType, SEQTYPE_UNKNOWN) << i;
    }

    // 18 to 28 characters: counted and taken, but the name lies outside.
    for (int nLength : {18, 28})
    {
        Records bad;
        EXPECT_THROW(ReadWith<DcseHandler>(DcseFile("0 10", {std::string(static_cast<size_t>(nLength), 'A')}), bad),
                     CUserException)
            << nLength;
    }
}

TEST(DcseReader, ResiduesAnnotationAndSequenceArea)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"A.C-o.G t", "AC--Gt"}, {"JjOo0123 ~*", "-"}, {"bdefhiklmnpqrsuvwxyz", "bdefhiklmnpqrsuvwxyz"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(DcseHandler::FilterResidues(c.in), c.out) << c.in;

    // L = 5: area of 12 characters; what lies between it and the name is not
    // sequence; "Helix numbering" lines are neither counted nor read.
    Records recs;
    ASSERT_EQ(ReadWith<DcseHandler>(DcseFile("0 5", {"Helix numbering 1234567890123456789",
                                                     "A.C-o.G tAAAXXXXXXXseq_1",
                                                     "  Helix numbering   ",
                                                     "ggg.......cc1234567seq_2"}),
                                    recs),
              2);
    EXPECT_STREQ(recs[0].m_strName, "seq_1");
    EXPECT_STREQ(recs[0].m_strSequence, "AC--GtAAA");
    EXPECT_EQ(recs[0].m_nLength, 9);
    EXPECT_STREQ(recs[1].m_strSequence, "gggcc");
    EXPECT_EQ(recs[1].m_nType, SEQTYPE_DNA);
}

TEST(DcseReader, HostileHeaders)
{
    // A blank first line leaves nothing to test: the index error.
    Records recs;
    EXPECT_THROW(ReadWith<DcseHandler>(DcseFile("   ", {DataLine(3, "x")}), recs), CUserException);

    // Numbers beyond the int range do not overflow: the length saturates and
    // no line is long enough.
    struct Case
    {
        const char* first;
        int nCount;
    } cases[] = {{"0 99999999999999999999", 0}, {"2147483646 2147483647", 1}, {"-99999999999999 5", 0}};
    for (const Case& c : cases)
    {
        Records big;
        EXPECT_EQ(ReadWith<DcseHandler>(DcseFile(c.first, {DataLine(4, "x")}), big), c.nCount) << c.first;
    }
}

TEST(DcseReader, RecognisedAndReadThroughTheConversionObject)
{
    Records recs;
    EXPECT_EQ(ReadFile(std::string(TESSELON_TEST_DATA) + "/dcse/small.dcs", recs), 5);
    ASSERT_EQ(recs.Size(), 3);
    EXPECT_STREQ(recs[0].m_strName, "Homo sapiens");
    EXPECT_STREQ(recs[2].m_strName, "Mus musculus");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recs[i].m_nLength, 22) << i;
    EXPECT_STREQ(recs[1].m_strSequence, "ACGU-ACGUA----ACGU-ACG");
    EXPECT_EQ(recs[1].m_nType, SEQTYPE_RNA);
}
