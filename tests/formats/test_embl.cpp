// EMBL and Swiss-Prot: one reader for both.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/EmblHandler.h"

using namespace plaintest;

TEST(EmblReader, Rules)
{
    // Entries are counted from unindented ID lines and then filled in file order. In the fifth
    // case one slot exists, but the indented entry fills it: the result is FIRST with AAA, and
    // SECOND is never read. In the sixth case A1 absorbs A2, so the last DE gives "two".
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::vector<std::string>> records; // name, description, accession, sequence
    } cases[] = {
        {"name is the ID line's second word; last DE wins; primary accession; SQ block to '//'",
         "ID   X56734; SV 1; linear; mRNA\nAC   X56734; S46826;\nAC   S99999;\nDE   first line\nDE   second line\n"
         "SQ   Sequence 8 BP;\n     aaacaaacca acgt        12\n//\n",
         {{"X56734", "second line", "X56734", "aaacaaaccaacgt"}}},
        {"old-style ID lines keep their word; only a ';' that ends it is dropped",
         "ID   HSCYC   standard; DNA\n//\nID   A;B x\n//\nID   ; x\n//\n",
         {{"HSCYC", "", "", ""}, {"A;B", "", "", ""}, {"", "", "", ""}}},
        {"ID alone gives no name; the block ends at '//' anywhere in a line",
         "ID\nSQ\n ACGT\n ACGG//junk\n",
         {{"", "", "", "ACGT"}}},
        {"an entry without SQ (a CON entry) has no sequence",
         "ID   CON1 standard\nCO   join(A:1..2)\n//\nID   B2 standard\nSQ\nMKV\n//\n",
         {{"CON1", "", "", ""}, {"B2", "", "", "MKV"}}},
        {"only as many entries as unindented ID lines, filled in file order",
         "  ID   FIRST x\nSQ\nAAA\n//\nID   SECOND x\nSQ\nCCC\n//\n",
         {{"FIRST", "", "", "AAA"}}},
        {"an entry without '//' or SQ absorbs the next one",
         "ID   A1 x\nDE   one\nID   A2 x\nDE   two\nSQ\nGG\n//\n",
         {{"A1", "two", "", "GG"}, {"", "", "", ""}}},
        {"no ID line: nothing", "DE   nothing\n", {}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<EmblHandler>(c.bytes, recs);
        // Both the return value and the list size must equal the expected count, so the reader may
        // not append any extra record.
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        ASSERT_EQ(recs.Size(), n) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strDescription, c.records[i][1].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strAccession, c.records[i][2].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][3].c_str()) << c.what;
        }
    }
    // There are two ID lines with no SQ and no "//", so the first entry absorbs the second, which
    // is left empty.
    Records empty;
    EXPECT_EQ(ReadWith<EmblHandler>("ID   A1 x\nDE   one\nID   A2 x\n", empty), 2);
    EXPECT_EQ(empty[1].m_nType, SEQTYPE_UNKNOWN) << "records left empty still get the finishing pass";
}

TEST(EmblReader, SwissProtAndEmblRecognised)
{
    // Both files go through the same reader, yet recognition returns a different code for each.
    // The type comes from the letters: MKVLE reads as protein and acgt as DNA.
    const std::string sp = WriteBytes("p.sp", "ID   TEST_HUMAN  STANDARD;  PRT;  5 AA.\nSQ   SEQUENCE\n     MKVLE\n//\n");
    const std::string em = WriteBytes("n.embl", "ID   TEST standard; DNA; 4 BP.\nSQ   Sequence\n     acgt\n//\n");
    Records a, b;
    ASSERT_EQ(ReadFile(sp, a), 23);
    ASSERT_EQ(ReadFile(em, b), 8);
    EXPECT_EQ(a[0].m_nType, SEQTYPE_PROTEIN);
    EXPECT_EQ(b[0].m_nType, SEQTYPE_DNA);
}

TEST(EmblReader, AccessionRule)
{
    const struct
    {
        const char* line;
        const char* accession;
    } cases[] = {
        {"AC   X56734; S46826;", "X56734"},
        {"AC   P09651;", "P09651"},
        {"AC   U87107", "U87107"},
        {"AC   ;", ""},
        {"AC", ""},
    };
    // The accession is the first word after "AC", cut at ';' when one is present. An AC line
    // holding only ';', or nothing at all, gives an empty accession.
    for (const auto& c : cases)
        EXPECT_STREQ(EmblHandler::ParseAccession(c.line), c.accession) << c.line;
}

TEST(EmblCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    // CON entries carry no SQ block: our rule gives them no sequence, while
    // Biopython reports the length the CO line assembles.
    // The ";" that ends the name word of today's ID lines is no part of the
    // name (the raw word keeps it; the peer's name does not).
    std::map<std::string, std::string> names;
    // Overrides are keyed as file name, '#', record index. Only records whose raw name ends in ';'
    // get an entry, holding that name without its last character.
    for (const Expected& e : LoadExpected("embl/"))
    {
        if (!e.rawName.empty() && e.rawName.back() == ';')
            names[e.file + "#" + std::to_string(e.nRec)] = e.rawName.substr(0, e.rawName.size() - 1);
    }
    // At least one expected record must end its raw name in ';', or the override map would test
    // nothing.
    EXPECT_FALSE(names.empty());
    // The two CON records of the contig file are given 0, in line with the no-sequence rule above.
    // Swiss-Prot needs no overrides.
    CheckCorpus("embl/", names, {{"embl/Human_contigs.embl#0", 0}, {"embl/Human_contigs.embl#1", 0}});
    CheckCorpus("swissprot/", {});
}
