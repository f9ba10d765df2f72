// Format recognition from content, the order of its rules, refused
// extensions, and the real files of the corpus.
#include "ConversionTest.h"

#include <fstream>
#include <map>
#include <sstream>

#include "conversion/Seqio.h"

namespace
{
// Adds to the shared conversion fixture one helper that runs recognition on a path; the scratch
// files come from WriteFile and the recorded message boxes from m_ui, both used below.
class RecognitionTest : public ConversionTest
{
protected:
    // The format index that opening the file for reading finds.
    int Recognise(const std::string& strPath)
    {
        // Opening for reading is what runs recognition, and GetFormat is read back only after Open
        // returns; in the tables below, -1 is the answer when no rule matches.
        CSeqio seqio;
        seqio.Open(strPath.c_str(), CFile::modeRead, -1, 0);
        return seqio.GetFormat();
    }
};

// Builds nSize zero bytes with byte 1 set to 1 and bytes 2 and 3 from the arguments, so nSize must
// be at least 4; in the table, 113 bytes with byte 3 equal to 1 give format 25, while 112 bytes or
// byte 3 zero give -1.
std::string StriderBinary(size_t nSize, unsigned char b2, unsigned char b3)
{
    std::string s(nSize, '\0');
    s[1] = 1;
    s[2] = static_cast<char>(b2);
    s[3] = static_cast<char>(b3);
    return s;
}
} // namespace

TEST_F(RecognitionTest, RulesAndTheirOrder)
{
    // One row of the table: a label streamed into the failure message, the whole file content, and
    // the expected format index.
    struct Case
    {
        const char* what;
        std::string bytes;
        int format;
    };
    // Five names padded to ten columns, each followed by its letters; after the header "5 120"
    // this reads as interleaved PHYLIP.
    const std::string phylipNames = "Alpha     ACGT\nBeta      ACGT\nGamma     ACGT\nDelta     ACGT\nEps       ACGT\n";
    // Rows are grouped by the stage that decides, and a row only makes sense in that order. With
    // blocks of 262144 bytes, ">x\n" plus 262139 letters puts the line feed at offset 262142 and
    // "^^" at 262143 and 262144, across the boundary. "LOCUS x\n" plus 262133 letters leaves one
    // space before "^^" (column 1, format 7), and 262131 letters leave three (column 3, format 9).
    // In pieces of 253 bytes, LOCUS after 253 x's starts the second piece and counts, but after
    // 300 x's it is not at a piece start.
    const Case cases[] = {
        // Magic texts in the first five bytes, before any line.
        {"ABI magic", std::string("ABIF\0\x65LOCUS\n", 11), 0},
        {"ABI within five bytes", "xxABI\n", 0},
        {"ABI after five bytes", "xxxxxABI\n", -1},
        {"ABI behind a zero byte", std::string("\0ABI\n", 5), -1},
        {"SCF magic", ".scf\0\0\0\x10", 21},
        {"scf within five bytes", "ABscf\n", 21},
        {"ABI before scf", "ABIscf", 0},
        // Keyword scan.
        {"PIR", ">P1;name\nA protein\nMKVL*\n", 20},
        {"FASTA", ">seq1 a sequence\nACGT\n", 3},
        {"FASTA after other text", "some notes\n\n>seq1\nACGT\n", 3},
        {"short header line", ">;\n", 3},
        {"GenBank", "LOCUS       X 4 bp DNA\nORIGIN\n        1 acgt\n//\n", 9},
        {"Nexus", "#NEXUS\nbegin data;\n", 17},
        {"Swiss-Prot", "ID   TEST_HUMAN     STANDARD;      PRT;   10 AA.\n", 23},
        {"EMBL", "ID   X00001; SV 1; linear; DNA; STD; HUM; 4 BP.\n", 8},
        {"GCG MSF", "PileUp\n GCG MSF file\n", 16},
        {"DNASIS on the first line", "DNASIS sequence\nACGT\n", 6},
        {"DNASIS later decides nothing", "title\nDNASIS\nCLUSTAL W\n", 2},
        {"MSF before GCG", " x.msf  MSF: 10  Type: N  Check: 1234 ..\n", 16},
        {"MacawDataFile", "MacawDataFile 1\n", 15},
        {"ASN", "Seq-entry ::= set { Bioseq\n", 1},
        {"Strider", "; ### from DNA Strider ;-)\n; DNA sequence  x\n", 22},
        {"IntelliGenetics", "; comment\nname\nACGT1\n", 14},
        {"GCG", "x  Length: 4  Check: 1234  ..\nACGT\n", 10},
        {"GCG line with a semicolon", "x  Length: 4  Check: 1234  .. ;\n", -1},
        {"GDE", "{\nname \"x\"\nsequence \"ACGT\"\n}\n", 12},
        {"brace without name goes on", "{\nsomething\nCLUSTAL W\n", 2},
        {"brace line is never Clustal", "CLUSTAL {\nx\n", -1},
        {"Clustal", "CLUSTAL W (1.83) multiple sequence alignment\n\nA  ACGT\n", 2},
        {"long line examined in pieces", std::string(300, 'x') + "LOCUS\n", -1},
        {"piece starting with a keyword", std::string(253, 'x') + "LOCUS\n", 9},
        // DNAStar marks.
        {"GenBank with ^^ at 1", "LOCUS x\n ^^\n", 7},
        {"GenBank with ^^ at 3", "LOCUS x\n   ^^\n", 9},
        {"EMBL with ^^", "ID   x\n^^\n", 7},
        {"Swiss-Prot with ^^", "ID   x PRT\n  ^^\n", 7},
        {"nothing but ^^", "title\n^^\n", 7},
        {"first ^^ decides", "x^x^^\n", -1},
        {"Clustal keeps its ^^", "CLUSTAL\n^^\n", 2},
        {"FASTA with ^^ line", ">x\nACGT\n^^\n", 26},
        {"FASTA with indented ^^", ">x\n ^^\n", 3},
        {"^^ behind a zero byte", std::string("LOCUS x\n\0^^\n", 13), 9},
        {"CR line ends, ^^ at 1", "LOCUS x\r ^^\r", 7},
        {"CR line ends, ^^ at 3", "LOCUS x\r   ^^\r", 9},
        {"CR line ends, line feed leads the line", ">x\rACGT\r\n^^\r", 3},
        {"CR LF line ends", "LOCUS x\r\n^^\r\n", 7},
        // The scan reads blocks of 256 KiB: marks across a block boundary.
        {"^^ line split by a block boundary", ">x\n" + std::string(262139, 'A') + "\n^^\n", 26},
        {"^^ column across a block boundary", "LOCUS x\n" + std::string(262133, 'a') + "\n ^^\n", 7},
        {"^^ too far in across a block boundary", "LOCUS x\n" + std::string(262131, 'a') + "\n   ^^\n", 9},
        // Structural tests, in order.
        {"DCSE", "D 0 100\n2\n3\n4\n" + std::string(200, 'A') + "\n", 5},
        {"DCSE without letter", "  0 3\n2\n3\n4\nACGTAC\n", 5},
        {"DCSE fifth line too short", "D 0 100\n2\n3\n4\n" + std::string(199, 'A') + "\n", -1},
        {"DCSE with a foreign letter", "X 0 3\n2\n3\n4\nACGTAC\n", -1},
        {"DCSE with three fields", "p 0 3 4\n2\n3\n4\nACGTAC\n", -1},
        {"PHYLIP interleaved", "5 120\n" + phylipNames, 18},
        {"PHYLIP sequential", "5 120\nAlpha     ACGT\nBeta      ACGT\n   ACGT\nDelta     ACGT\nEps       ACGT\n", 19},
        {"PHYLIP first line only", "2 10\n", 18},
        {"PHYLIP second line blank", "2 10\n ACGT\n", -1},
        {"PHYLIP zero sequences", "0 10\nA\n", -1},
        {"TreeCon", "12\nname\nACGT\n", 24},
        {"TreeCon blank first line", "   \nname\n", 24},
        {"not TreeCon", "12a\nname\n", -1},
        {"Strider Binary", StriderBinary(113, 1, 1), 25},
        {"Strider Binary, byte 2 zero", StriderBinary(113, 0, 1), 25},
        {"Strider Binary too short", StriderBinary(112, 1, 1), -1},
        {"Xdna header, byte 3 zero", StriderBinary(200, 0, 0), -1},
        {"empty file", "", -1},
        {"plain text", "hello world\n", -1},
    };
    // Every row rewrites the same f.txt, so each check sees only its own bytes.
    for (const Case& c : cases)
        EXPECT_EQ(Recognise(WriteFile("f.txt", c.bytes)), c.format) << c.what;
    // No content here, not even the empty file, makes recognition show a message box.
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// Each content is written with LF, CR LF and lone CR line ends in turn.
TEST_F(RecognitionTest, LineEndStylesDoNotChangeTheResult)
{
    const char* const ends[] = {"\n", "\r\n", "\r"};
    for (const char* end : ends)
    {
        // DCSE is a structural test on whole lines, so it expects format 5 with every line end.
        const std::string strDcse = std::string("D 0 3") + end + "2" + end + "3" + end + "4" + end + "ACGTAC" + end;
        EXPECT_EQ(Recognise(WriteFile("d.txt", strDcse)), 5) << "DCSE with line end " << int(end[0]);
        // The keyword scan reads up to line feeds, so a CR-only file is scanned
        // in pieces of 253 bytes: its keywords count only at the very start.
        const std::string strGde = std::string("{") + end + "name \"x\"" + end;
        // Only the lone CR entry has the terminator as its second character; for "\r\n" end[1] is
        // '\n', so only the CR-only file expects -1.
        EXPECT_EQ(Recognise(WriteFile("g.txt", strGde)), end[0] == '\r' && end[1] == '\0' ? -1 : 12);
        // LOCUS stands at the very start of the file, the first piece, so it is found even when
        // there are no line feeds.
        EXPECT_EQ(Recognise(WriteFile("l.txt", std::string("LOCUS x") + end + "ORIGIN" + end)), 9);
    }
}

TEST_F(RecognitionTest, RefusedExtensions)
{
    // The list shows that the extension check ignores case (a.JPG, a.Exe) and looks only at the
    // last extension (x.seq.jpg).
    const char* const refused[] = {"a.jpg", "a.JPG", "a.Exe", "a.dll", "a.gif", "a.mpg", "a.ini", "a.mdb", "a.pdf", "a.lnk", "x.seq.jpg"};
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        // Records are cleared each pass, so the count of exactly one box below belongs to this
        // file alone.
        m_ui.ClearRecords();
        const std::string strPath = WriteFile(name, ">x\nACGT\n");
        CSeqio seqio;
        // Open refuses before anything else is done: the format stays -1 and no file name is
        // stored.
        EXPECT_USER_EXCEPTION(seqio.Open(strPath.c_str(), CFile::modeRead, -1, 0));
        EXPECT_EQ(seqio.GetFormat(), -1);
        EXPECT_EQ(seqio.GetFileName(), "") << "nothing has happened yet";
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    }

    m_ui.ClearRecords();
    CSeqio seqio;
    EXPECT_USER_EXCEPTION(seqio.CheckExtention("photo.jpg"));
    CString strExpected;
    // The expected text names the extension in upper case and takes the application name from
    // AfxGetAppName.
    strExpected.Format("%s does not import files with the extention JPG.  Please use a text editor to verify that "
                       "this is a sequence file, then use Windows Explorer to change the extention.",
                       AfxGetAppName());
    ExpectOneBox("Tesselon.dll Error", strExpected);

    // Accepted: other extensions, none at all, and a full stop only in a folder.
    m_ui.ClearRecords();
    // Each of these must pass silently: a different extension, none at all, a full stop only in a
    // folder name, and jpg not in last place.
    seqio.CheckExtention("photo.jpeg");
    seqio.CheckExtention("photo");
    seqio.CheckExtention("dir.jpg/file");
    seqio.CheckExtention("a.jpg.seq");
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// The real files of the corpus, recognised as their manifest says, except
// where the recognition rules decide otherwise on purpose.
TEST_F(RecognitionTest, CorpusFiles)
{
    // Without the manifest the test is skipped rather than failed.
    const std::string strCorpus = TESSELON_CORPUS_DIR;
    std::ifstream manifest(strCorpus + "/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "corpus not found at " << strCorpus;

    // Maps the manifest's format column to the index recognition should give.
    const std::map<std::string, int> byFormat = {
        {"ABI", 0}, {"Clustal", 2}, {"EMBL", 8}, {"EMBL (CON)", 8}, {"FASTA", 3},
        {"GCG (single sequence)", 10}, {"GenBank", 9}, {"GenBank (GenPept)", 9}, {"IntelliGenetics", 14},
        {"MSF", 16}, {"Nexus/PAUP", 17}, {"PHYLIP", 18}, {"PHYLIP (interleaved)", 18},
        {"PHYLIP (sequential)", 19}, {"PIR/NBRF", 20}, {"SCF v2.00", 21}, {"SCF v2.02", 21}, {"SCF v3.00", 21},
        {"Strider", 22}, {"Strider Binary (Xdna)", 25}, {"Swiss-Prot", 23}, {"TreeCon", 24},
        {"not ABI (26-byte text)", -1}, {"EMBL (patent proteins)", 8},
    };
    // Per-file answers, looked up before byFormat, so they win over the manifest's format.
    const std::map<std::string, int> byRule = {
        // Kalign's header line says "Kalign", not "CLUSTAL".
        {"clustal/kalign.aln", -1},
        // Its ID lines contain "PRT", which is the Swiss-Prot rule.
        {"embl/epo_prt_selection.embl", 23},
        // Its names are all no longer than the first line of a block: no blank start.
        {"phylip/sequential2.phy", 18},
        // Xdna files have 0 in byte 3, the Strider Binary header needs 1.
        {"strider_binary/NC_005816.biopython.xdna", -1},
        {"strider_binary/sample-a.xdna", -1},
        {"strider_binary/sample-b.xdna", -1},
        {"strider_binary/sample-c.xprt", -1},
        // Modern UniProt ID lines carry no "PRT", so the EMBL rule applies.
        {"swissprot/P0A186.txt", 8},
        {"swissprot/multi_ex.txt", 8},
        {"swissprot/sp016", 8},
    };

    std::string strLine;
    std::getline(manifest, strLine);   // column names
    int nFiles = 0;
    while (std::getline(manifest, strLine))
    {
        // Manifest rows are tab separated: the path relative to the corpus first, then the format
        // name; other columns are ignored.
        std::istringstream fields(strLine);
        std::string strFile, strFormat;
        std::getline(fields, strFile, '\t');
        std::getline(fields, strFormat, '\t');
        if (strFile.empty())
            continue;
        SCOPED_TRACE(strFile);
        // -2 marks "no expectation found", since -1 is itself a valid expected answer.
        int nExpected = -2;
        if (byRule.count(strFile))
            nExpected = byRule.at(strFile);
        else if (byFormat.count(strFormat))
            nExpected = byFormat.at(strFormat);
        // ASSERT stops the test at the first format name missing from both tables.
        ASSERT_NE(nExpected, -2) << "manifest format not in the table: " << strFormat;
        EXPECT_EQ(Recognise(strCorpus + "/" + strFile), nExpected) << strFormat;
        nFiles++;
    }
    // Guards against a truncated or mostly empty manifest that would otherwise pass with few
    // checks.
    EXPECT_GE(nFiles, 90);
}
