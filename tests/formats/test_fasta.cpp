// FASTA, FASTA (Strict) and the FASTA-like DNAStar variant.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/DnaStarFastaHandler.h"
#include "conversion/formats/FastaHandler.h"

using namespace plaintest;

namespace
{
// One header line paired with the name and description ParseHeader must derive from it.
struct HeaderCase
{
    const char* line;
    const char* name;
    const char* description;
};

// The name is the text after the last '|', ending at the first blank or comma. Blanks between name
// and description are skipped, but blanks inside the description are kept, so ">a|b|c  two
// blanks" gives "c" and "two  blanks".
const HeaderCase s_headers[] = {
    {">sp|P12345_HUMAN Protein kinase", "P12345_HUMAN", "Protein kinase"},
    {">abc", "abc", ""},
    {"> abc def", " abc def", ""},             // leading blank: all name
    {">abc,def ghi", "abc", ",def ghi"},       // comma stays with the description
    {">a|b|c  two  blanks", "c", "two  blanks"},
    {">gi|123|", "", ""},                      // nothing after the last bar
    {">x\tdesc", "x\tdesc", ""},               // a tab does not separate
};
} // namespace

TEST(FastaReader, HeaderRules)
{
    for (const HeaderCase& c : s_headers)
    {
        // A fresh CSequence for each case, so no field carries over from the previous header.
        CSequence seq;
        FastaHandler::ParseHeader(c.line, &seq);
        EXPECT_STREQ(seq.m_strName, c.name) << c.line;
        EXPECT_STREQ(seq.m_strDescription, c.description) << c.line;
    }
}

TEST(FastaReader, BodyRules)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<std::string, std::string>> records; // name, sequence
    } cases[] = {
        {"junk before\n>a\nAC GT\n1 acgt 10\n>b\n", {{"a", "ACGTacgt"}, {"b", ""}}},
        {">a\nAC\n^^ skipped\nGT\nA^^C\n", {{"a", "ACGTA^^C"}}},   // only a leading ^^ skips
        {">a\r\nAC\r\nGT\r\n>b\r\nTT", {{"a", "ACGT"}, {"b", "TT"}}},
        {">a\rAC\rGT\r>b\rTT\r", {{"a", "ACGT"}, {"b", "TT"}}},
        {">a\n\nAC\n\nGT\n", {{"a", "ACGT"}}},                     // blank lines inside
        {"no header at all\nACGT\n", {}},
        {"", {}},
    };
    // Lines before the first '>' are ignored, and digits and blanks are dropped from sequence
    // lines, so "1 acgt 10" adds "acgt". A header with no lines after it still makes a record with
    // an empty sequence. LF, CRLF and bare CR give the same records, and a file without any header
    // gives none.
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<FastaHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.bytes;
        ASSERT_EQ(recs.Size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i].first.c_str()) << c.bytes;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i].second.c_str()) << c.bytes;
            // m_nLength must match the sequence text after digits and blanks have been removed.
            EXPECT_EQ(recs[i].m_nLength, static_cast<int>(c.records[i].second.size()));
        }
    }
}

TEST(FastaReader, TypesAndCountsThroughRecognition)
{
    // The letters decide each type: ACGTACGT reads as DNA, MKVLEEF as protein, and ACGUU, which
    // holds U, as RNA.
    const std::string path = WriteBytes("mixed.fa", ">dna\nACGTACGT\n>prot\nMKVLEEF\n>rna\nACGUU\n");
    Records recs;
    int nResult = 0;
    // ReadFile returns the code it recognised, which is the same code the FASTA writer uses below,
    // and nResult reports the number of records read.
    ASSERT_EQ(ReadFile(path, recs, &nResult), 3);
    ASSERT_EQ(nResult, 3);
    EXPECT_EQ(recs[0].m_nType, SEQTYPE_DNA);
    EXPECT_EQ(recs[1].m_nType, SEQTYPE_PROTEIN);
    EXPECT_EQ(recs[2].m_nType, SEQTYPE_RNA);
}

TEST(FastaReader, DnaStarVariantIsRecognisedAndReadAsFasta)
{
    // A '>' header followed by a bare "^^" line is recognised under a code of its own, yet the
    // text is parsed by the FASTA rules. The "^^" line is skipped, the two sequence lines are
    // joined, and the name stops at the blank.
    const std::string path = WriteBytes("ds.seq", ">clone7 test\n^^\nACGTN\nAC\n");
    Records recs;
    ASSERT_EQ(ReadFile(path, recs), 26);
    ASSERT_EQ(recs.Size(), 1);
    EXPECT_STREQ(recs[0].m_strName, "clone7");
    EXPECT_STREQ(recs[0].m_strSequence, "ACGTNAC");

    Records direct;
    // Called directly, the variant handler also skips a line that starts with "^^" and carries
    // more text.
    EXPECT_EQ(ReadWith<DnaStarFastaHandler>(">x\n^^:1\nAC\n", direct), 1);
    EXPECT_STREQ(direct[0].m_strSequence, "AC");
}

TEST(FastaWriter, ExactBytesInEachLineEndStyle)
{
    SilentExport();
    // 61 bases wrap at 60 per line, so the last base goes on a line of its own.
    const std::string s61(61, 'A');
    const struct
    {
        unsigned nLineEnd;
        const char* eol;
    } styles[] = {{LINEEND_LF, "\n"}, {LINEEND_CRLF, "\r\n"}, {LINEEND_CR, "\r"}};
    for (const auto& style : styles)
    {
        Records recs;
        recs.Add("seq1", "ACGT", "descriptions are not written");
        recs.Add("my seq", s61.c_str());
        recs.Add("empty", "");
        const std::string path = ScratchDir() + "/out.fa";
        ASSERT_EQ(WriteFile(path, 3, recs, style.nLineEnd), 1);
        const std::string e = style.eol;
        // The description is dropped, the blank in "my seq" is written as '_', and the empty
        // record becomes a header line with no sequence line. Every line, the last included, ends
        // with the chosen line end.
        EXPECT_EQ(ReadBytes(path), ">seq1" + e + "ACGT" + e + ">my_seq" + e + std::string(60, 'A') + e + "A" + e +
                                       ">empty" + e);
        // The host's records are not touched by the writer.
        EXPECT_STREQ(recs[1].m_strName, "my seq");
    }
}

TEST(FastaWriter, ZeroByteInANameKeepsEverythingAfterIt)
{
    SilentExport();
    for (unsigned nLineEnd : {LINEEND_LF, LINEEND_CRLF})
    {
        Records recs;
        recs.Add("x", "ACGT");
        // The CString is built with an explicit length of 3, so the name holds a zero byte between
        // 'a' and 'b'.
        recs[0].m_strName = CString("a\0b", 3);
        recs.Add("next", "GGCC");
        const std::string path = ScratchDir() + "/zero.fa";
        ASSERT_EQ(WriteFile(path, 3, recs, nLineEnd), 1);
        const std::string e = nLineEnd == LINEEND_LF ? "\n" : "\r\n";
        // The writer copies the whole three-character name rather than stopping at the zero byte,
        // and the next record still follows in order.
        EXPECT_EQ(ReadBytes(path), ">a" + std::string(1, '\0') + "b" + e + "ACGT" + e + ">next" + e + "GGCC" + e);
    }
}

TEST(FastaWriter, StrictNamesAreShortAndUnique)
{
    SilentExport();
    // Code 27 cuts names to eight characters and keeps them unique within that width. "sequence1"
    // becomes "sequence", and "sequence2", which cuts to the same text, becomes "sequen~1". Code 3
    // writes both names whole.
    for (int nFormat : {3, 27})
    {
        Records recs;
        recs.Add("sequence1", "AC");
        recs.Add("sequence2", "GT");
        const std::string path = ScratchDir() + "/strict.fa";
        ASSERT_EQ(WriteFile(path, nFormat, recs), 1);
        EXPECT_EQ(ReadBytes(path), nFormat == 27 ? ">sequence\nAC\n>sequen~1\nGT\n"
                                                 : ">sequence1\nAC\n>sequence2\nGT\n");
    }
}

TEST(FastaWriter, RoundTripThroughOurReader)
{
    SilentExport();
    Records recs;
    // 250 bases span several wrapped lines, and the repeated name "alpha" exercises the
    // unique-name rule on the way out.
    recs.Add("alpha", std::string(250, 'G').c_str());
    recs.Add("beta", "MKVLAAGIVGLLLA", "", SEQTYPE_PROTEIN);
    recs.Add("alpha", "ACGU");
    const std::string path = ScratchDir() + "/rt.fa";
    ASSERT_EQ(WriteFile(path, 3, recs), 1);
    Records back;
    ASSERT_EQ(ReadFile(path, back), 3);
    ASSERT_EQ(back.Size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(back[i].m_strSequence, recs[i].m_strSequence);
    EXPECT_STREQ(back[0].m_strName, "alpha");
    EXPECT_STREQ(back[1].m_strName, "beta");
    EXPECT_STREQ(back[2].m_strName, "alpha~1") << "written names are made unique";
}

TEST(FastaWriter, DegapAndTraceTrimmingPaths)
{
    const std::string path = ScratchDir() + "/gaps.fa";
    {
        // With false, the writer removes '-', '.' and '*' from the sequence but keeps the blank in
        // "AC GT".
        SilentExport(false);
        Records recs;
        recs.Add("g", "AC-GT..A*");
        recs.Add("plain", "AC GT");
        ASSERT_EQ(WriteFile(path, 3, recs), 1);
        EXPECT_EQ(ReadBytes(path), ">g\nACGTA\n>plain\nAC GT\n");
    }
    {
        // With true, the gapped text is written as it stands.
        SilentExport(true);
        Records recs;
        recs.Add("g", "AC-GT..A*");
        ASSERT_EQ(WriteFile(path, 3, recs), 1);
        EXPECT_EQ(ReadBytes(path), ">g\nAC-GT..A*\n");
    }
    {
        SilentExport();
        // With left trimming switched on in the profile, the flagged 40-base read loses its
        // leading NNN and is written as 37 A. The unflagged record keeps its N.
        AfxGetApp()->WriteProfileInt("TraceData", "TrimLeft", 1);
        AfxGetApp()->WriteProfileInt("TraceData", "LeftTrimCutoff", 3);
        Records recs;
        // Texts of 30 bases or fewer are never trimmed.
        const std::string read = "NNN" + std::string(37, 'A');
        recs.Add("trace", read.c_str()).m_nFlags = SEQFLAG_TRACE;
        recs.Add("other", "NNNACGT");
        ASSERT_EQ(WriteFile(path, 3, recs), 1);
        EXPECT_EQ(ReadBytes(path), ">trace\n" + std::string(37, 'A') + "\n>other\nNNNACGT\n");
        SilentExport();
    }
}

TEST(FastaWriter, UncreatableFileReportsAndReturnsZero)
{
    SilentExport();
    Records recs;
    recs.Add("a", "AC");
    // The folder does not exist, so the file cannot be created and WriteFile returns 0.
    EXPECT_EQ(WriteFile(ScratchDir() + "/no/such/folder/out.fa", 3, recs), 0);
}

TEST(FastaCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    // The name is the text after the last '|' up to the first blank or comma;
    // peers keep the whole first word. Where the rule gives another name, it
    // is listed here.
    const std::map<std::string, std::string> ruleNames = {
        {"fasta/aster.pro#0", " SAMIPF"},   // the word ends in '|': the rest is all name
        {"fasta/centaurea.nu#0", "SEG_CVIGS"},
        {"fasta/f002#0", "G27617"},          // a second header follows a Ctrl-A on the line
        {"fasta/f002#1", "G26685"},
        {"fasta/f002#2", "G29385"},
        {"fasta/lupine.nu#0", "402636"},      // the description holds more bars
    };
    CheckCorpus("fasta/", ruleNames);
}

TEST(PlainWriters, CancelInTheDegapDialogLeavesNoFile)
{
    SilentExport();
    AfxGetApp()->WriteProfileInt("Degap", "ShowDegapDlg", 1);
    // Each listed code receives the same gapped record. A new backend is made per code, so
    // DialogsShown holds only that write's dialog.
    for (int nFormat : {3, 27, 9, 13, 7, 4})
    {
        HeadlessBackend ui;
        ScopedBackend use(ui);
        // The scripted Cancel answers dialog 5007, which the Degap profile switch above enables.
        ui.ScriptDialog(5007, {Dlg::Cancel()});
        Records recs;
        recs.Add("g", "AC-GT");
        const std::string path = ScratchDir() + "/cancelled.out";
        EXPECT_EQ(WriteFile(path, nFormat, recs), 0) << nFormat;
        EXPECT_FALSE(Exists(path)) << nFormat;
        EXPECT_EQ(ui.DialogsShown(), std::vector<UINT>{5007}) << nFormat;
    }
    SilentExport();
}
