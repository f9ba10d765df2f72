// HVStdioFile: line-end detection, line reading in each style, and line-end
// conversion on writing.
#include "ConversionTest.h"

#include <vector>

#include "conversion/HVStdioFile.h"
#include "conversion/Seqio.h"

namespace
{
// Helpers read bytes through HVStdioFile as the sequence reader does, and write text in a chosen
// line-end style.
class StdioFileTest : public ConversionTest
{
protected:
    // Opens the bytes as CSeqio::Open does, detects the style and reads every
    // line; returns the lines, the style in *pStyle.
    std::vector<std::string> ReadLines(const std::string& strBytes, int* pStyle)
    {
        HVStdioFile file(WriteFile("lines.txt", strBytes).c_str(), CFile::modeRead);
        CSeqio seqio;
        // SelectMode sets m_nLineEnd and leaves the position just past the first line end, which
        // is why the file is rewound before reading.
        seqio.SelectMode(&file);
        *pStyle = file.m_nLineEnd;
        file.SeekToBegin();
        std::vector<std::string> lines;
        CString strLine;
        while (file.ReadString(strLine))
            lines.push_back(strLine.str());
        EXPECT_TRUE(strLine.IsEmpty()) << "the end of the file gives an empty line";
        return lines;
    }

    // The style is set before Open, and the file is opened in binary, so the bytes read back show
    // only the conversion WriteString does.
    std::string WriteWithStyle(int nStyle, const char* lpszText)
    {
        const std::string strPath = (m_dir / "out.txt").string();
        HVStdioFile file;
        file.m_nLineEnd = nStyle;
        EXPECT_TRUE(file.Open(strPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.WriteString(lpszText);
        file.Close();
        return ReadBytes(strPath);
    }
};

typedef std::vector<std::string> Lines;
} // namespace

// The first line end decides the style; later ends of another kind stay in the text (a lone CR
// under CR LF, the CR of a CR LF under LF, a line feed under CR). The line lengths sit around 128
// and 256 and beyond, with and without a final line end.
TEST_F(StdioFileTest, StylesAndLines)
{
    const std::string s300(300, 'x');
    const std::string s128(128, 'y');
    const std::string s256(256, 'z');
    const std::string s129(129, 'w');
    struct Case
    {
        const char* what;
        std::string bytes;
        int style;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF", "A\r\nB\n", LINEEND_CRLF, {"A", "B"}},
        {"CR LF, lone CR kept", "A\r\nB\rC\r\n", LINEEND_CRLF, {"A", "B\rC"}},
        {"LF decides, later CR LF keeps its CR", "A\nB\r\n", LINEEND_LF, {"A", "B\r"}},
        {"CR", "A\rB", LINEEND_CR, {"A", "B"}},
        {"CR, line feed is a character", "A\rB\nC\r\rD\r", LINEEND_CR, {"A", "B\nC", "", "D"}},
        {"only a CR at the very end", "ABC\r", LINEEND_CR, {"ABC"}},
        {"no line end", "ACGT", LINEEND_NONE, {"ACGT"}},
        {"empty file", "", LINEEND_NONE, {}},
        {"empty line inside", "A\n\nB\n", LINEEND_LF, {"A", "", "B"}},
        {"last line of 300 without LF", "A\n" + s300, LINEEND_LF, {"A", s300}},
        {"last line of 128 without LF", "A\n" + s128, LINEEND_LF, {"A", s128}},
        {"last line of 256 without LF", "A\n" + s256, LINEEND_LF, {"A", s256}},
        {"128 and 129 with LF", s128 + "\n" + s129 + "\n", LINEEND_LF, {s128, s129}},
        {"long CR LF line", "A\r\n" + s300 + "\r\n", LINEEND_CRLF, {"A", s300}},
        {"zero bytes are kept", std::string("A\0B\nC\n", 6), LINEEND_LF, {std::string("A\0B", 3), "C"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts at 99 so that a style never written shows up as a failure.
        int nStyle = 99;
        EXPECT_EQ(ReadLines(c.bytes, &nStyle), c.lines);
        EXPECT_EQ(nStyle, c.style);
    }
}

TEST_F(StdioFileTest, SelectModeStopsAfterTheFirstLineEnd)
{
    HVStdioFile file(WriteFile("pos.txt", "AB\r\nCD\n").c_str(), CFile::modeRead);
    CSeqio seqio;
    // After "AB\r\n" the style is CR LF and the next read returns the second line, "CD".
    seqio.SelectMode(&file);
    EXPECT_EQ(file.m_nLineEnd, LINEEND_CRLF);
    EXPECT_TRUE(file.IsTextMode());
    CString strLine;
    ASSERT_TRUE(file.ReadString(strLine));
    EXPECT_EQ(strLine, "CD");

    // BinaryMode with 1 leaves text mode and with 0 returns to it.
    seqio.BinaryMode(&file, 1);
    EXPECT_FALSE(file.IsTextMode());
    seqio.BinaryMode(&file, 0);
    EXPECT_TRUE(file.IsTextMode());
}

TEST_F(StdioFileTest, PieceReadIsFgets)
{
    // As with fgets, a buffer of 5 takes at most 4 characters and keeps the line feed:
    // "abcdef\ngh" reads as "abcd", "ef\n" and "gh", and then null at the end.
    HVStdioFile file(WriteFile("fgets.txt", "abcdef\ngh").c_str(), CFile::modeRead);
    char buf[5];
    ASSERT_NE(file.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, "abcd");
    ASSERT_NE(file.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, "ef\n");
    ASSERT_NE(file.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, "gh");
    EXPECT_EQ(file.ReadString(buf, 5), nullptr);
}

TEST_F(StdioFileTest, WritingConvertsLineFeeds)
{
    // Each line feed is written as the style's line end; under LINEEND_NONE it is written
    // unchanged.
    EXPECT_EQ(WriteWithStyle(LINEEND_CRLF, "X\nY\n"), "X\r\nY\r\n");
    EXPECT_EQ(WriteWithStyle(LINEEND_LF, "X\nY\n"), "X\nY\n");
    EXPECT_EQ(WriteWithStyle(LINEEND_CR, "X\nY\n"), "X\rY\r");
    EXPECT_EQ(WriteWithStyle(LINEEND_NONE, "X\nY\n"), "X\nY\n");
}

TEST_F(StdioFileTest, ConstructorThatOpensThrowsForAMissingFile)
{
    const std::string strMissing = (m_dir / "missing.txt").string();
    // The opening constructor throws CFileException when the path is missing, while a
    // default-constructed file starts in CR LF style.
    EXPECT_THROW(HVStdioFile(strMissing.c_str(), CFile::modeRead), CFileException);
    HVStdioFile unopened;
    EXPECT_EQ(unopened.m_nLineEnd, LINEEND_CRLF);
}

TEST_F(StdioFileTest, VeryLongLineReadsWhole)
{
    // A line of several megabytes: read in one pass, not re-scanned piecewise.
    const std::string strLong(8 << 20, 'A');
    int nStyle = 0;
    // 8 MiB of letters followed by a line feed must come back as one line of exactly that size,
    // followed by "B".
    const Lines lines = ReadLines(strLong + "\nB\n", &nStyle);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), strLong.size());
    EXPECT_EQ(lines[1], "B");
}
