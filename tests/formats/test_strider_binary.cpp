// Strider Binary.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/StriderBinaryHandler.h"

using namespace plaintest;

namespace
{
// A document: the four marker bytes, L at offset 30, the sequence area and
// the comment.
std::string Document(int nL, const std::string& strArea, const std::string& strComment)
{
    // Bytes 1 and 3 set to 1 are the marker in a 112-byte zero header. L goes high byte first into
    // bytes 30 and 31, so 300 = 0x012C gives 0x01 then 0x2C, and only values below 65536 fit. The
    // area and comment follow straight after the header.
    std::string s(112, '\0');
    s[1] = 1;
    s[3] = 1;
    s[30] = static_cast<char>(nL >> 8);
    s[31] = static_cast<char>(nL & 0xFF);
    return s + strArea + strComment;
}

// Hands the file straight to the Strider Binary handler, so no format recognition takes place, and
// returns the handler's result. The path passed to the handler is where the record's name comes
// from, as the corpus test checks.
int ReadPath(const std::string& path, Records& recs)
{
    CSeqio seqio;
    HVStdioFile* pFile = new HVStdioFile(path.c_str(), CFile::modeRead);
    seqio.SelectMode(pFile);
    StriderBinaryHandler handler(pFile, path.c_str());
    return handler.GetSeqArray(&recs.arr);
}
} // namespace

TEST(StriderBinaryReader, Layout)
{
    // 150 'A' and 150 'c' make exactly L = 300 bytes, so the header plus area ends at offset 411
    // and the comment begins at 412.
    const std::string area300 = std::string(150, 'A') + std::string(150, 'c');
    struct Case
    {
        const char* what;
        std::string bytes;
        int nResult;
        std::string sequence;
        std::string description;
        int nLength;
    } cases[] = {
        {"L = 0x012C = 300, comment after byte 411", Document(300, area300, "comment\nline 2"), 1, area300,
         "comment\nline 2", 300},
        {"exactly 112 + L bytes: no comment", Document(4, "ACGT", ""), 1, "ACGT", "", 4},
        {"one byte short: no record", Document(5, "ACGT", ""), 0, "", "", 0},
        {"bytes kept unfiltered; length L though the text stops at a zero byte",
         Document(10, std::string("ac 1*\0GGGG", 10), std::string("note\0more", 9)), 1, "ac 1*", "note", 10},
        {"CR LF pairs in the area are bytes like any other", Document(4, "A\r\nT", "x\r\n"), 1, "A\r\nT", "x\r\n", 4},
        {"shorter than the header", std::string(31, '\1'), 0, "", "", 0},
        {"empty file", "", 0, "", "", 0},
    };
    for (const Case& c : cases)
    {
        Records recs;
        // The name "doc.str" is why every record is expected to be named "doc".
        ASSERT_EQ(ReadWith<StriderBinaryHandler>(c.bytes, recs, "doc.str"), c.nResult) << c.what;
        ASSERT_EQ(recs.Size(), c.nResult) << c.what;
        // A failed read leaves the array empty, so there is nothing more to compare.
        if (c.nResult == 0)
            continue;
        EXPECT_EQ(std::string(recs[0].m_strSequence), c.sequence) << c.what;
        EXPECT_EQ(std::string(recs[0].m_strDescription), c.description) << c.what;
        EXPECT_EQ(recs[0].m_nLength, c.nLength) << c.what;
        EXPECT_STREQ(recs[0].m_strName, "doc") << c.what;
        EXPECT_EQ(recs[0].m_nType, SEQTYPE_NUCLEOTIDE) << c.what;
    }
}

TEST(StriderBinaryReader, RecognisedAndReadThroughTheConversionObject)
{
    Records recs;
    // 25 is the number recognition reports for this file, the same number the formats listing
    // gives Strider Binary.
    EXPECT_EQ(ReadFile(std::string(TESSELON_TEST_DATA) + "/strider_binary/small.str", recs), 25);
    ASSERT_EQ(recs.Size(), 1);
    EXPECT_STREQ(recs[0].m_strName, "small");
    EXPECT_STREQ(recs[0].m_strSequence, "ACGTACGTNNacgt");
    EXPECT_STREQ(recs[0].m_strDescription, "made by hand");
}

TEST(StriderBinaryCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    // The samples carry 0 in byte 3, so recognition does not take them for
    // this format; the handler reads them directly. The comment runs to the
    // first zero byte, so it starts with the peer's description.
    const auto rows = LoadExpected("strider_binary/");
    // The expected-values table for this folder must hold four rows, one per sample.
    ASSERT_EQ(rows.size(), 4u);
    for (const Expected& e : rows)
    {
        Records recs;
        ASSERT_EQ(ReadPath(CorpusDir() + "/" + e.file, recs), 1) << e.file;
        const CSequence& seq = recs[0];
        const std::string strSeq = static_cast<const char*>(seq.m_strSequence);
        EXPECT_EQ(seq.m_nLength, e.nLength) << e.file;
        EXPECT_EQ(static_cast<int>(strSeq.size()), e.nLength) << e.file;
        EXPECT_EQ(strSeq.substr(0, 10), e.first10) << e.file;
        EXPECT_EQ(strSeq.substr(strSeq.size() - 10), e.last10) << e.file;
        // Only a prefix check: the comment read from the file may run past the peer's description.
        EXPECT_EQ(std::string(seq.m_strDescription).rfind(e.description, 0), 0u) << e.file;
        // The expected name is the file title of the path relative to the corpus folder.
        EXPECT_STREQ(seq.m_strName, FormatHandler::GetFileTitleFromPath(e.file.c_str())) << e.file;
    }
}
