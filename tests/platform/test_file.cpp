// CFile and CStdioFile: text and binary reading, line reads, open flags,
// errors as CFileException, and path splitting.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/afx.h"

namespace {

// Each test gets a fresh directory made by mkdtemp, which TearDown removes with everything in it.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX part in place, so the template must be a writable array,
        // not a string literal.
        char tmpl[] = "/tmp/platform-file-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Path(const char* name) const { return m_dir + "/" + name; }
    // Writes in binary so that CR, LF and NUL bytes reach the disk unchanged; the temporary stream
    // closes and flushes at the end of the statement, before the path is returned.
    std::string Make(const char* name, const std::string& bytes) const
    {
        std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string m_dir;
};

// Collects lines until ReadString returns FALSE; the expectations below show each line stored
// without its line feed.
std::vector<std::string> Lines(CStdioFile& f)
{
    std::vector<std::string> out;
    CString line;
    while (f.ReadString(line))
        out.push_back(line.str());
    return out;
}

// Mixes CRLF, bare LF, bare CR, a CR pair, an empty CRLF line and a final CR with no LF, so each
// translation case appears once.
const std::string kMixed = std::string("A\r\nB\nC\r\rD\r\n\r\nE\r");

}  // namespace

TEST_F(FileTest, TextModeReadsCrLfAsLfAndBinaryModeReadsBytes)
{
    std::string path = Make("mixed.txt", kMixed);
    {
        CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeText);
        // Text mode drops a CR only when an LF follows it, so "C\r\rD" keeps both CRs and the
        // final "E\r" keeps its CR.
        EXPECT_EQ(Lines(f), (std::vector<std::string>{"A", "B", "C\r\rD", "", "E\r"}));
    }
    {
        CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeBinary);
        // Binary mode ends lines at LF alone, so each CR before an LF stays in the line, as in
        // "A\r".
        EXPECT_EQ(Lines(f), (std::vector<std::string>{"A\r", "B", "C\r\rD\r", "\r", "E\r"}));
    }
    {
        // CStdioFile is text unless told otherwise; Read translates too.
        CStdioFile f(path.c_str(), CFile::modeRead);
        char buf[64];
        // The 15 bytes on disk become 12, because three CRLF pairs each collapse to one LF.
        UINT n = f.Read(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), "A\nB\nC\r\rD\n\nE\r");
        // Once the end is reached, Read returns 0 rather than failing.
        EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
        // The mode may change while the file is open.
        f.SeekToBegin();
        // Switching to binary after rewinding returns the raw bytes, CRs included.
        f.SetTextMode(FALSE);
        n = f.Read(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), kMixed);
    }
    {
        CFile f(path.c_str(), CFile::modeRead);  // CFile is always binary
        char buf[64];
        EXPECT_EQ(std::string(buf, f.Read(buf, sizeof buf)), kMixed);
    }
}

TEST_F(FileTest, CrLfPairSplitBetweenReadsIsStillOneLineFeed)
{
    std::string bytes;
    // Line lengths cycle through 0 to 10, so the CRLF pairs fall at many offsets relative to each
    // chunk size.
    for (int i = 0; i < 300; ++i)
        bytes += std::string(static_cast<size_t>(i % 11), 'x') + "\r\n";
    // A final CR with nothing after it must come through unchanged, since no LF follows it.
    bytes += "\r";
    std::string path = Make("split.txt", bytes);
    std::string want;
    // The reference translation removes exactly those CRs that are directly followed by an LF.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            want += bytes[i];
    // A chunk of 1 splits every CR from its LF across two reads; 4096 reads most of the file in
    // one call.
    for (UINT chunk : {1u, 2u, 3u, 5u, 8u, 13u, 4096u}) {
        CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeText);
        std::string got;
        std::vector<char> buf(chunk);
        while (UINT n = f.Read(buf.data(), chunk))
            got.append(buf.data(), n);
        EXPECT_EQ(got, want) << "chunk " << chunk;
    }
}

TEST_F(FileTest, LastLineAndEmptyLinesAndLongLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A 300000-byte line checks that line length is not capped.
    std::string longLine(300000, 'G');
    // An empty file gives no lines, and a final "\n" ends the last line instead of starting
    // another, so "a\n\n" yields two lines, not three.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {longLine, {longLine}},
        {longLine + "\r\n" + longLine, {longLine, longLine}},
        {std::string("n\0ul\n", 5), {std::string("n\0ul", 4)}},
    };
    for (const Case& c : cases) {
        std::string path = Make("lines.txt", c.bytes);
        CStdioFile f(path.c_str(), CFile::modeRead);
        EXPECT_EQ(Lines(f), c.lines) << c.bytes.substr(0, 20);
        // After the end, a failed ReadString must also clear the previous content of the string.
        CString line("stale");
        EXPECT_FALSE(f.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
    }
}

// ReadString with a buffer of n chars reads at most n-1 chars, stops after an LF and keeps it,
// like fgets.
TEST_F(FileTest, ReadStringIntoBufferBehavesAsFgets)
{
    std::string path = Make("fgets.txt", "abcdef\r\nxy\n");
    for (bool text : {true, false}) {
        CStdioFile f(path.c_str(), CFile::modeRead | (text ? CFile::typeText : CFile::typeBinary));
        char buf[8];
        std::vector<std::string> got;
        while (f.ReadString(buf, 4))
            got.push_back(buf);
        // With size 4, "abcdef\r\n" splits into "abc", "def", then the line end: "\n" in text
        // mode, "\r\n" in binary mode, where both bytes fit in 3 slots.
        std::vector<std::string> want = text ? std::vector<std::string>{"abc", "def", "\n", "xy\n"}
                                             : std::vector<std::string>{"abc", "def", "\r\n", "xy\n"};
        EXPECT_EQ(got, want) << (text ? "text" : "binary");
    }
    CStdioFile f(path.c_str(), CFile::modeRead);
    char one[1] = {'z'};
    // A buffer of size 1 holds only the terminator, yet the call returns the buffer instead of
    // reporting the end.
    EXPECT_EQ(f.ReadString(one, 1), one);  // room for the terminator only
    EXPECT_EQ(one[0], '\0');
}

TEST_F(FileTest, WriteSeekLengthAndOpenFlags)
{
    std::string path = Path("out.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.Write("hello\n", 6);
        EXPECT_EQ(f.GetLength(), 6u);  // buffered output counts
        EXPECT_EQ(f.GetPosition(), 6u);
        // Overwrites byte 1 without changing the length, so SeekToEnd below still reports 6.
        f.Seek(1, CFile::begin);
        f.Write("E", 1);
        EXPECT_EQ(f.SeekToEnd(), 6u);
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(Slurp(path), "hEllo\n");
    {
        // Text mode writes line feeds unchanged.
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 6u);
        f.SeekToEnd();
        f.WriteString("x\ny\n");
        // After writing 4 bytes at offset 6 the position is 10; going back 2 lands on offset 8,
        // the 'y'. A positioning call between output and input is also what C stdio requires on an
        // update stream.
        f.Seek(-2, CFile::current);
        char c = 0;
        EXPECT_EQ(f.Read(&c, 1), 1u);
        EXPECT_EQ(c, 'y');
    }
    EXPECT_EQ(Slurp(path), "hEllo\nx\ny\n");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);  // truncates
    }
    EXPECT_EQ(Slurp(path), "");
    CFile f(path.c_str(), CFile::modeRead);
    // A negative absolute offset throws instead of silently clamping to 0.
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    try {
        f.Write("x", 1);
        ADD_FAILURE() << "writing a read-only file succeeded";
    } catch (CFileException& e) {
        // The exception carries the path the file was opened with.
        EXPECT_EQ(e.m_strFileName, path.c_str());
    }
}

TEST_F(FileTest, OpenFailuresReportCauseErrnoAndName)
{
    std::string file = Make("plain.txt", "x");
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        int osError;
    };
    // A directory opened for reading fails with EISDIR as accessDenied, a file used as a folder
    // gives ENOTDIR as badPath, and a missing parent folder or an empty path gives ENOENT as
    // fileNotFound.
    const Case cases[] = {
        {Path("missing.txt"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {m_dir, CFile::modeRead, CFileException::accessDenied, EISDIR},
        {file + "/below", CFile::modeRead, CFileException::badPath, ENOTDIR},
        {Path("no/such/dir/x"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound, ENOENT},
        {"", CFile::modeRead, CFileException::fileNotFound, ENOENT},
    };
    for (const Case& c : cases) {
        CStdioFile f;
        CFileException e;
        // Open with a record pointer returns FALSE and fills the record instead of throwing.
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e)) << c.path;
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(e.m_cause, c.cause) << c.path;
        EXPECT_EQ(e.m_lOsError, c.osError) << c.path;
        EXPECT_EQ(e.m_strFileName, c.path.c_str());
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags));  // no record: just FALSE
    }
    try {
        // The constructor that takes a path throws on failure, since it has no way to return
        // FALSE.
        CStdioFile f(Path("missing.txt").c_str(), CFile::modeRead);
        ADD_FAILURE() << "constructor did not throw";
    } catch (CFileException& e) {
        EXPECT_EQ(e.GetErrorText(), CString(Path("missing.txt").c_str()) + " was not found.");
    }
}

TEST_F(FileTest, ErrorsAfterOpenAreExceptionsNotSilentLoss)
{
    CFile closed;
    char c;
    try {
        // Reading a CFile that was never opened throws with cause invalidFile.
        closed.Read(&c, 1);
        ADD_FAILURE() << "read from a closed file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }
    // The /dev/full part runs only where that device exists and is writable; otherwise it is
    // skipped without a failure.
    if (::access("/dev/full", W_OK) == 0) {
        // A full disk shows at the latest when the buffer is flushed.
        CFile full("/dev/full", CFile::modeWrite);
        // 1 MiB is written, and the error may show on Write or on the flush in Close, so both
        // calls sit inside the try.
        std::string big(1 << 20, 'x');
        try {
            full.Write(big.data(), static_cast<UINT>(big.size()));
            full.Close();
            ADD_FAILURE() << "writing to a full device succeeded";
        } catch (CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(e.m_lOsError, ENOSPC);
            EXPECT_EQ(e.GetErrorText(), "Disk full while accessing /dev/full.");
        }
    }
}

// Name and title split at the last slash or backslash; the title drops only the last extension,
// keeps a name that starts with a dot, and is empty after a trailing separator.
TEST(FileNames, NameAndTitleSplitAtEitherSeparator)
{
    struct Case {
        const char* path;
        const char* name;
        const char* title;
    };
    // "a.b.c" has title "a.b" because only the last dot counts, and ".profile" keeps its whole
    // name because a leading dot does not start an extension.
    const Case cases[] = {
        {"dir/sub/x.fas", "x.fas", "x"},
        {"C:\\data\\HUMHBB.gb", "HUMHBB.gb", "HUMHBB"},
        {"mixed\\dir/a.b.c", "a.b.c", "a.b"},
        {"noext", "noext", "noext"},
        {"dir/.profile", ".profile", ".profile"},
        {"dir/", "", ""},
    };
    for (const Case& c : cases) {
        CFile f;
        f.SetFilePath(c.path);
        EXPECT_EQ(f.GetFilePath(), c.path);
        EXPECT_EQ(f.GetFileName(), c.name) << c.path;
        EXPECT_EQ(f.GetFileTitle(), c.title) << c.path;
    }
}

TEST_F(FileTest, StatusRenameRemove)
{
    std::string a = Make("a.txt", "12345");
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(a.c_str(), st));
    EXPECT_EQ(st.m_size, 5u);
    // A regular file must not have the directory bit set.
    EXPECT_EQ(st.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(Path("none").c_str(), st));
    std::string b = Path("b.txt");
    CFile::Rename(a.c_str(), b.c_str());
    EXPECT_FALSE(CFile::GetStatus(a.c_str(), st));
    CFile::Remove(b.c_str());
    EXPECT_FALSE(CFile::GetStatus(b.c_str(), st));
    // Removing a file that is already gone throws, unlike GetStatus, which only returns FALSE.
    EXPECT_THROW(CFile::Remove(b.c_str()), CFileException);
}

TEST(FileCorpus, OneRecordInThreeLineEndStylesReadsAlike)
{
    const std::string dir = std::string(TESSELON_CORPUS_DIR) + "/genbank/";
    CFileStatus st;
    // TESSELON_CORPUS_DIR is set when the tests are built; if the corpus is missing there, the
    // test is skipped rather than failed.
    if (!CFile::GetStatus((dir + "bioperl_U71225.gb.unix").c_str(), st))
        GTEST_SKIP() << "corpus not found at " << TESSELON_CORPUS_DIR;

    CStdioFile lf((dir + "bioperl_U71225.gb.unix").c_str(), CFile::modeRead | CFile::typeBinary);
    // Reading the LF-only copy in binary mode gives the reference 58 lines.
    const std::vector<std::string> want = Lines(lf);
    ASSERT_EQ(want.size(), 58u);

    CStdioFile crlf((dir + "bioperl_U71225.gb.win").c_str(), CFile::modeRead | CFile::typeText);
    EXPECT_EQ(Lines(crlf), want);

    CStdioFile cr((dir + "bioperl_U71225.gb.mac").c_str(), CFile::modeRead | CFile::typeBinary);
    std::vector<std::string> got;
    std::string line;
    // The CR-only copy is split with ReadUntil on '\r'; the terminator is dropped when present,
    // the last record may lack it, and the string is cleared so no text carries into the next
    // record.
    while (cr.ReadUntil(line, '\r')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        got.push_back(line);
        line.clear();
    }
    EXPECT_EQ(got, want);
    // Reading until ReadUntil fails must have consumed the whole file.
    EXPECT_EQ(cr.GetPosition(), cr.GetLength());
}

// GetPosition reads the stream's bookkeeping directly: after every kind of
// read, seek, pushed-back byte and write it must agree with ftello.
TEST_F(FileTest, PositionAgreesWithTheStreamAfterEveryOperation)
{
    // Every third line ends in CRLF and the rest in LF, so text mode changes the byte count and
    // 30000 lines span many buffer refills.
    std::string body;
    for (int i = 0; i < 30000; ++i)
        body += (i % 3 == 0) ? "ACGT\r\n" : "acgtacgt\n";
    const std::string path = Make("pos.txt", body);
    // The modes cover text by default, text given explicitly, and read-write.
    for (UINT nMode : {UINT(CFile::modeRead), UINT(CFile::modeRead | CFile::typeText), UINT(CFile::modeReadWrite)}) {
        CStdioFile f(path.c_str(), nMode);
        // Compares the class's own position with ftello on the same underlying stream.
        auto expectSame = [&](const char* what) {
            EXPECT_EQ(f.GetPosition(), static_cast<ULONGLONG>(::ftello(f.m_pStream))) << what << " mode " << nMode;
        };
        expectSame("fresh");
        CString line;
        f.ReadString(line);
        expectSame("a line before any seek");
        f.SeekToBegin();
        expectSame("seek to the start");
        for (int i = 0; i < 5000; ++i)
            f.ReadString(line);
        expectSame("lines across buffer refills");
        // 100000 bytes is more than the buffer holds, so the read bypasses or drains it.
        char buf[100000];
        f.Read(buf, sizeof buf);
        expectSame("a read longer than the buffer");
        char small[16];
        f.ReadString(small, sizeof small);
        expectSame("fgets-like read");
        const int c = std::getc(f.m_pStream);
        // ungetc lowers the stream position by one, so GetPosition must count a pushed-back byte
        // that differs from the one just read.
        std::ungetc(c == 'x' ? 'y' : 'x', f.m_pStream);  // a byte the buffer does not hold
        expectSame("pushed-back byte held aside");
        std::getc(f.m_pStream);
        expectSame("pushed-back byte read again");
        f.Seek(-7, CFile::end);
        expectSame("seek from the end");
        while (f.ReadString(line)) {
        }
        expectSame("end of file");
        // After the last line, the position must equal the file length in every mode.
        EXPECT_EQ(f.GetPosition(), f.GetLength());
        if (nMode == CFile::modeReadWrite) {
            f.Seek(3, CFile::begin);
            // Only the read-write mode can write; the preceding Seek is the repositioning stdio
            // needs between input and output.
            f.Write("N", 1);
            expectSame("pending output");
        }
    }
}
