// DNASIS.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/DnasisHandler.h"

using namespace plaintest;

namespace
{
// Expected outputs are written with "\n" only, and this rewrites each '\n' as the given line end
// so one table serves every style. For example, "SEQ\n\n//" with "\r\n" becomes "SEQ\r\n\r\n//".
// All other characters are copied as they are, and the argument is taken by value.
std::string WithLineEnds(std::string s, const char* lpszEnd)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\n')
            out += lpszEnd;
        else
            out += c;
    }
    return out;
}
} // namespace

TEST(DnasisWriter, ExactBytesInEveryLineEndStyle)
{
    SilentExport();
    // Sixty-one bases. Each sequence line holds six blocks of ten after a five-blank indent, with
    // blanks between the blocks, so the 61st base lands alone on a second line.
    const std::string s61 = std::string("ACGTACGTAC") + "GTACGTACGT" + "ACGTACGTAC" + "GTACGTACGT" + "ACGTACGTAC" +
                            "GTACGTACGT" + "A";
    // Each expected text ends at "//" with no line end after it. An empty sequence still gets the
    // header lines and the blank line before "//".
    struct Case
    {
        std::string sequence;
        std::string bytes; // with "\n" line ends
    } cases[] = {
        {"ACGTACGTACGTACGTACGTACGTA", "DNASIS\nSEQ\n\n     ACGTACGTAC GTACGTACGT ACGTA\n//"},
        {"", "DNASIS\nSEQ\n\n//"},
        {s61, "DNASIS\nSEQ\n\n     ACGTACGTAC GTACGTACGT ACGTACGTAC GTACGTACGT ACGTACGTAC GTACGTACGT\n     A\n//"},
        {"ACGTACGTAC", "DNASIS\nSEQ\n\n     ACGTACGTAC\n//"},
        {"AC-GT", "DNASIS\nSEQ\n\n     ACGT\n//"}, // gaps removed on the way out
    };
    struct Style
    {
        unsigned nLineEnd;
        const char* lpszEnd;
    } styles[] = {{LINEEND_LF, "\n"}, {LINEEND_CRLF, "\r\n"}, {LINEEND_CR, "\r"}};
    // Every case is written in every style. The record list is rebuilt each time and the same
    // scratch file is overwritten.
    for (const Style& st : styles)
    {
        for (const Case& c : cases)
        {
            Records recs;
            recs.Add("first", c.sequence.c_str());
            recs.Add("second", "TTTTTTTTTT"); // only the first record is written
            const std::string path = ScratchDir() + "/out.seq";
            ASSERT_EQ(WriteFile(path, 6, recs, st.nLineEnd), 1) << c.sequence;
            // The streamed sequence and style code identify which combination failed.
            EXPECT_EQ(ReadBytes(path), WithLineEnds(c.bytes, st.lpszEnd)) << c.sequence << " style " << st.nLineEnd;
        }
    }
}

TEST(DnasisWriter, RoundTripAndFailures)
{
    SilentExport();
    const std::string dir = ScratchDir();
    Records recs;
    recs.Add("ignored", "acgtnACGTRYKM");
    // The record name "ignored" is not carried into the file. On reading, the name comes from the
    // file name without its extension, which is why the file is named pBR322.
    ASSERT_EQ(WriteFile(dir + "/pBR322.seq", 6, recs, LINEEND_CRLF), 1);
    Records back;
    int nResult = 0;
    // ReadFile returns the same code the writer was given, and nResult reports one record. Lower
    // case and the letters R, Y, K and M survive the round trip, and the length 13 matches the
    // text.
    EXPECT_EQ(ReadFile(dir + "/pBR322.seq", back, &nResult), 6);
    EXPECT_EQ(nResult, 1);
    ASSERT_EQ(back.Size(), 1);
    EXPECT_STREQ(back[0].m_strName, "pBR322");
    EXPECT_STREQ(back[0].m_strSequence, "acgtnACGTRYKM");
    EXPECT_EQ(back[0].m_nLength, 13);
    EXPECT_EQ(back[0].m_nType, SEQTYPE_NUCLEOTIDE);

    // Nothing to write: no file.
    Records none;
    // Removed first so that the Exists check below cannot see a file left by an earlier run.
    std::filesystem::remove(dir + "/none.seq");
    EXPECT_EQ(WriteFile(dir + "/none.seq", 6, none), 0);
    EXPECT_FALSE(Exists(dir + "/none.seq"));

    // An output that cannot be created: 0 after the file-error message.
    HeadlessBackend ui;
    ScopedBackend use(ui);
    // With the headless backend installed, the failed create is reported through exactly one
    // message box before 0 comes back.
    EXPECT_EQ(WriteWith<DnasisHandler>(dir + "/no/such/folder/x.seq", recs), 0);
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);

    // Cancel in the gap dialog: no file.
    AfxGetApp()->WriteProfileInt("Degap", "ShowDegapDlg", 1);
    ui.ScriptDialog(5007, {Dlg::Cancel()});
    Records gapped;
    gapped.Add("g", "AC-GT");
    std::filesystem::remove(dir + "/cancel.seq");
    EXPECT_EQ(WriteWith<DnasisHandler>(dir + "/cancel.seq", gapped), 0);
    // Exactly one dialog is shown, and after the cancel no file exists at the path.
    EXPECT_EQ(ui.DialogsShown(), std::vector<UINT>{5007});
    EXPECT_FALSE(Exists(dir + "/cancel.seq"));
    SilentExport();
}

TEST(DnasisReader, Rules)
{
    // nResult is the reader's return: 1 on success, 0 when no SEQ line or no closing "//" is
    // found. In the third case the header ends at "NOSEQ", the first line containing SEQ, so the
    // following "SEQ" line is read as data and gives "SEQAC".
    struct Case
    {
        const char* what;
        const char* bytes;
        int nResult;
        const char* sequence;
    } cases[] = {
        {"written layout", "DNASIS\nSEQ\n\n     ACGTACGTAC GTACG\n//", 1, "ACGTACGTACGTACG"},
        {"SEQ anywhere in the line; digits and blanks dropped", "DNASIS\nSEQUENCE DATA\n1 acgt acgt\n61 tt\n//\nAAAA\n",
         1, "acgtacgttt"},
        {"the first SEQ line ends the header", "x\nNOSEQ\nSEQ\nAC\n// end\n", 1, "SEQAC"},
        {"empty block", "DNASIS\nSEQ\n//\n", 1, ""},
        {"no SEQ line", "DNASIS\nACGT\n//\n", 0, ""},
        {"no // after SEQ", "DNASIS\nSEQ\nACGT\n", 0, ""},
        {"empty file", "", 0, ""},
    };
    // A record is appended even when reading fails, so the size is 1 in every case. Its name is
    // the file name without extension only on success.
    for (const Case& c : cases)
    {
        Records recs;
        EXPECT_EQ(ReadWith<DnasisHandler>(c.bytes, recs, "name.seq"), c.nResult) << c.what;
        ASSERT_EQ(recs.Size(), 1) << c.what;
        EXPECT_STREQ(recs[0].m_strSequence, c.sequence) << c.what;
        EXPECT_STREQ(recs[0].m_strName, c.nResult ? "name" : "") << c.what;
        // The length equals the strlen of the expected text, so the digits and blanks dropped from
        // the input are not counted.
        EXPECT_EQ(recs[0].m_nLength, static_cast<int>(std::strlen(c.sequence))) << c.what;
    }
}
