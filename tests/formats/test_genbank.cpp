// GenBank, IBI/Pustell and DNAStar: the GenBank family.
#include "tests/formats/PlainTestUtil.h"

#include "conversion/formats/DnaStarHandler.h"
#include "conversion/formats/GenBankHandler.h"
#include "conversion/formats/IbiHandler.h"

using namespace plaintest;

namespace
{
// 5 March 2026, 12:00 UTC.
constexpr time_t kFixedTime = 1772712000;

// Pins CTime's current time while the object lives and clears it on destruction. Dates the writers
// print are then fixed, and later tests see the real clock again. Construct it before writing.
struct FixedClock
{
    FixedClock() { CTime::SetFixedTime(kFixedTime); }
    ~FixedClock() { CTime::ClearFixedTime(); }
};

// Rewrites each '\n' as eol, so one expected text serves LF, CRLF and CR.
std::string WithLineEnds(const std::string& text, const char* eol)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += eol;
        else
            out += c;
    }
    return out;
}

// Six ten-base blocks, then ACGTNNNNNU, which adds one each of A, C, G and T plus five N and one
// U. The BASE COUNT is therefore 19, 19, 13, 13 and 6 others, with U counted among the others.
const char* const kSeq70 = "ACGTACGTACACGTACGTACACGTACGTACACGTACGTACACGTACGTACACGTACGTACACGTNNNNNU";

// The length 70 is right-aligned to end at column 40, so "bp" sits in columns 42-43. Sequence
// lines hold 60 letters in blocks of ten, each led by its 1-based start position right-aligned in
// nine columns.
const char* const kGenBank70 =
    "LOCUS       seq1                      70 bp    DNA                   5-MAR-2026\n"
    "DEFINITION  test record\n"
    "ACCESSION   AB000001\n"
    "BASE COUNT       19 a     19 c     13 g     13 t      6 others\n"
    "ORIGIN      \n"
    "        1 ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC\n"
    "       61 ACGTNNNNNU\n"
    "//\n";
} // namespace

TEST(GenBankReader, Rules)
{
    // In the old-layout case, a 7-digit run right after a ten-character name is read as the
    // length, so ABCDEFGHIJ1234567 gives ABCDEFGHIJ. A run-on word such as AB12345678XYZ is taken
    // whole. In the last case X5 takes X6's definition, accession and sequence, and only one
    // record is reported.
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::vector<std::string>> records; // name, description, accession, sequence
    } cases[] = {
        {"short LOCUS line has no name; names come from columns 13-22",
         "LOCUS       short\n//\nLOCUS       AB1234     5 bp\nORIGIN\n        1 acgta\n//\n",
         {{"", "", "", ""}, {"AB1234", "", "", "acgta"}}},
        {"a name that fills columns 13-22 and runs on is taken whole",
         "LOCUS       NZ_CP009072          4654 bp    DNA     circular CON 18-MAY-2021\n//\n"
         "LOCUS       AB12345678XYZ 5 bp\n//\nLOCUS       GHGH01000000 0 rc\n//\n",
         {{"NZ_CP009072", "", "", ""}, {"AB12345678XYZ", "", "", ""}, {"GHGH01000000", "", "", ""}}},
        {"old layout: a 7-digit length right after a 10-character name is no part of it",
         "LOCUS       ABCDEFGHIJ1234567 bp    DNA\n//\nLOCUS       ABCDEFGHIJ 1234567 bp\n//\n",
         {{"ABCDEFGHIJ", "", "", ""}, {"ABCDEFGHIJ", "", "", ""}}},
        {"'-' reads as empty",
         "LOCUS       X1                 4 bp\nDEFINITION  -\nACCESSION   -\nORIGIN\n 1 ACGT\n//\n",
         {{"X1", "", "", "ACGT"}}},
        {"continuations joined by one blank; a 12-blank line is skipped; next keyword read again",
         "LOCUS       X2                 4 bp\nDEFINITION  first part\n            second  part\n            \n"
         "            third\nACCESSION   U1 U2\nORIGIN\n//\n",
         {{"X2", "first part second  part third", "U1", ""}}},
        {"lines outside records ignored; ORIGIN ends at '//' anywhere",
         "junk\nDEFINITION  not read\nLOCUS       X3                 4 bp\nORIGIN\n 1 AC\n 7 GT // end\n"
         "ACCESSION   AFTER\nLOCUS       X4                 4 bp\nORIGIN\n 1 TT\n",
         {{"X3", "", "", "AC"}, {"X4", "", "", "TT"}}},
        {"a record without '//' or ORIGIN absorbs the next record's fields",
         "LOCUS       X5                 4 bp\nDEFINITION  five\nLOCUS       X6                 4 bp\n"
         "DEFINITION  six\nACCESSION   A6\nORIGIN\n 1 GG\n//\n",
         {{"X5", "six", "A6", "GG"}}},
    };
    // Only the first n records are compared; the list size is not checked here.
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<GenBankHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.what;
        for (int i = 0; i < n; ++i)
        {
            EXPECT_STREQ(recs[i].m_strName, c.records[i][0].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strDescription, c.records[i][1].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strAccession, c.records[i][2].c_str()) << c.what;
            EXPECT_STREQ(recs[i].m_strSequence, c.records[i][3].c_str()) << c.what;
            EXPECT_EQ(recs[i].m_nLength, static_cast<int>(c.records[i][3].size())) << c.what;
        }
    }
}

TEST(GenBankReader, GenInfoNumber)
{
    Records recs;
    // The number comes from the "GI:" part of the VERSION line. A VERSION line without one leaves
    // m_pGenInfo null.
    ASSERT_EQ(ReadWith<GenBankHandler>("LOCUS       G1                 4 bp\nVERSION     X55053.1  GI:16229\n"
                                       "ORIGIN\n 1 ACGT\n//\nLOCUS       G2                 4 bp\nVERSION     X.1\n//\n",
                                       recs),
              2);
    ASSERT_NE(recs[0].m_pGenInfo, nullptr);
    EXPECT_EQ(*recs[0].m_pGenInfo, 16229);
    EXPECT_EQ(recs[1].m_pGenInfo, nullptr);
}

TEST(GenBankWriter, ExactBytesAndLineEnds)
{
    FixedClock clock;
    SilentExport();
    for (unsigned nLineEnd : {LINEEND_LF, LINEEND_CRLF, LINEEND_CR})
    {
        Records recs;
        // Add returns the new record, so the accession is set on it in place.
        recs.Add("seq1", kSeq70, "test record").m_strAccession = "AB000001";
        const std::string path = ScratchDir() + "/out.gb";
        ASSERT_EQ(WriteFile(path, 9, recs, nLineEnd), 1);
        const char* eol = nLineEnd == LINEEND_LF ? "\n" : nLineEnd == LINEEND_CRLF ? "\r\n" : "\r";
        EXPECT_EQ(ReadBytes(path), WithLineEnds(kGenBank70, eol));
    }
}

TEST(GenBankWriter, ProteinEmptyAndLongRecords)
{
    FixedClock clock;
    SilentExport();
    Records recs;
    recs.Add("prot", "MKVLAAGIVGLL", "", SEQTYPE_PROTEIN);
    recs.Add("empty", "", "");
    // The LOCUS length comes from m_nLength, not from the text, so "big" is announced as 1234567
    // bp while only ACGT is written.
    recs.Add("big", "ACGT").m_nLength = 1234567;
    const std::string path = ScratchDir() + "/p.gb";
    ASSERT_EQ(WriteFile(path, 9, recs), 3);
    const std::string text = ReadBytes(path);
    // Everything up to the first "//" is the protein record. Its unit is "aa", its molecule PRT,
    // and it has no BASE COUNT line.
    EXPECT_EQ(text.substr(0, text.find("//\n") + 3),
              "LOCUS       prot                      12 aa    PRT                   5-MAR-2026\n"
              "ORIGIN      \n"
              "        1 MKVLAAGIVG LL\n"
              "//\n");
    // The empty record still gets a BASE COUNT of zeros, and its ORIGIN line is followed directly
    // by "//".
    EXPECT_NE(text.find("BASE COUNT        0 a      0 c      0 g      0 t      0 others\nORIGIN      \n//\n"),
              std::string::npos);
    EXPECT_NE(text.find("LOCUS       big                  1234567 bp"), std::string::npos);
}

TEST(GenBankWriter, LocusLineGrowsInsteadOfCutting)
{
    FixedClock clock;
    SilentExport();
    const struct
    {
        const char* name;
        int nLength;
        std::string locus;   // up to the unit; the unit ends at column 43 when it can
    } cases[] = {
        {"AB000001", 123456, "LOCUS       AB000001" + std::string(14, ' ') + "123456 bp "},
        {"chr", 2229817, "LOCUS       chr" + std::string(18, ' ') + "2229817 bp "},
        {"NZ_CP009072", 4654, "LOCUS       NZ_CP009072" + std::string(13, ' ') + "4654 bp "},
        {"a_name_of_twenty_six_chars", 2229817, std::string("LOCUS       a_name_of_twenty_six_chars 2229817 bp ")},
    };
    // In the first three cases the unit still ends at column 43, because name, padding and length
    // fill 40 columns, e.g. 12 + 8 + 14 + 6 for AB000001. The 26-character name leaves no room, so
    // one blank separates name and length, and the line grows by six columns instead of cutting
    // the name.
    for (const auto& c : cases)
    {
        Records recs;
        recs.Add(c.name, "ACGT").m_nLength = c.nLength;
        const std::string path = ScratchDir() + "/locus.gb";
        ASSERT_EQ(WriteFile(path, 9, recs), 1);
        const std::string text = ReadBytes(path);
        EXPECT_EQ(text.substr(0, c.locus.size()), c.locus) << c.name;
        // The columns after the unit keep their places relative to it.
        EXPECT_EQ(text.substr(c.locus.size() - 1, 12), "    DNA     ") << c.name;
        // ReadLocusName must get each name back whole from the first line, including the one on
        // the grown line.
        EXPECT_STREQ(GenBankHandler::ReadLocusName(text.substr(0, text.find('\n')).c_str()), c.name);
    }

    // IBI: the 7-column length field grows by the blank a 7-digit length needs.
    Records ibi;
    // The IBI record seq1 below ends its length 70 at column 29. Here the ten-character name fills
    // columns 13-22, so one blank is added and the seven digits end at column 30.
    ibi.Add("ABCDEFGHIJ", "ACGT").m_nLength = 2229817;
    const std::string path = ScratchDir() + "/locus.seq";
    ASSERT_EQ(WriteFile(path, 13, ibi), 1);
    EXPECT_EQ(ReadBytes(path).substr(0, 43), "LOCUS       ABCDEFGHIJ 2229817 bp    DNA   ");
}

TEST(GenBankWriter, DefinitionWrapsAt68AndReadsBack)
{
    FixedClock clock;
    SilentExport();
    std::string words;
    // Fifteen ten-letter words joined by blanks, 164 characters in all.
    for (int i = 0; i < 15; ++i)
        words += (i ? " " : "") + std::string("wordnumber");
    const std::string word150(150, 'x');
    Records recs;
    recs.Add("w", "ACGT", words.c_str());
    recs.Add("x", "ACGT", word150.c_str());
    const std::string path = ScratchDir() + "/wrap.gb";
    ASSERT_EQ(WriteFile(path, 9, recs), 2);
    const std::string text = ReadBytes(path);
    // Six words make 65 characters and a seventh would pass 68, so the lines hold 6, 6 and 3
    // words.
    const std::string six = "wordnumber wordnumber wordnumber wordnumber wordnumber wordnumber";
    EXPECT_NE(text.find("DEFINITION  " + six + "\n            " + six + "\n            wordnumber wordnumber "
                        "wordnumber\nBASE"),
              std::string::npos);
    // The 150-letter word has no blank to break at, so it is cut into pieces of 68, 68 and 14.
    EXPECT_NE(text.find("DEFINITION  " + std::string(68, 'x') + "\n            " + std::string(68, 'x') +
                        "\n            " + std::string(14, 'x') + "\n"),
              std::string::npos);

    Records back;
    ASSERT_EQ(ReadFile(path, back), 9);
    ASSERT_EQ(back.Size(), 2);
    // Reading back joins the continuation lines with one blank each, so the wrapped words return
    // exactly.
    EXPECT_EQ(std::string(back[0].m_strDescription), words);
    // A long word is cut without a blank, so reading it back inserts one.
    EXPECT_EQ(back[1].m_strDescription.GetLength(), 152);
}

TEST(GenBankWriter, GenInfoLineOnlyForRecordsThatCarryOne)
{
    FixedClock clock;
    SilentExport();
    Records recs;
    recs.Add("n", "ACGT").m_pGenInfo = new int(42);
    recs.Add("p", "MKVL", "", SEQTYPE_PROTEIN).m_pGenInfo = new int(7);
    const std::string path = ScratchDir() + "/gi.gb";
    // The handler is driven directly rather than through the conversion object, so the records
    // keep their m_pGenInfo. The line end is set on the file by hand, and the file is closed
    // before it is read.
    GenBankHandler handler(new HVStdioFile, path.c_str());
    handler.m_pFile->m_nLineEnd = LINEEND_LF;
    ASSERT_EQ(handler.PutSeqArray(&recs.arr), 2);
    handler.m_pFile->Close();
    const std::string text = ReadBytes(path);
    // A nucleotide record gets an NID line before BASE COUNT, and a protein gets a PID line before
    // ORIGIN, each holding "g" and the number.
    EXPECT_NE(text.find("NID         g42\nBASE COUNT"), std::string::npos);
    EXPECT_NE(text.find("PID         g7\nORIGIN"), std::string::npos);

    // Through the conversion object the records are copies without GenInfo.
    ASSERT_EQ(WriteFile(path, 9, recs), 2);
    // "ID         g" is the common tail of both the NID and PID forms, so one search covers both.
    EXPECT_EQ(ReadBytes(path).find("ID         g"), std::string::npos);
}

TEST(GenBankWriter, RoundTripThroughOurReader)
{
    SilentExport();
    Records recs;
    // 1000 bases span many ORIGIN lines. Name, sequence, description, accession and type are all
    // compared after reading back.
    recs.Add("alpha", std::string(1000, 'G').c_str(), "first one", SEQTYPE_DNA).m_strAccession = "A1";
    recs.Add("beta", "MKVLAAGIVGLLLA", "", SEQTYPE_PROTEIN);
    const std::string path = ScratchDir() + "/rt.gb";
    ASSERT_EQ(WriteFile(path, 9, recs), 2);
    Records back;
    // Recognition returns the same code the writer was given.
    ASSERT_EQ(ReadFile(path, back), 9);
    ASSERT_EQ(back.Size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_STREQ(back[i].m_strName, recs[i].m_strName);
        EXPECT_STREQ(back[i].m_strSequence, recs[i].m_strSequence);
        EXPECT_STREQ(back[i].m_strDescription, recs[i].m_strDescription);
        EXPECT_STREQ(back[i].m_strAccession, recs[i].m_strAccession);
        EXPECT_EQ(back[i].m_nType, recs[i].m_nType);
    }
}

TEST(IbiWriter, FirstRecordOnlyWithItsOwnWording)
{
    FixedClock clock;
    SilentExport();
    Records recs;
    recs.Add("seq1", kSeq70, "test record").m_strAccession = "AB000001";
    recs.Add("second", "ACGT");
    recs.Add("third", "ACGT");
    const std::string path = ScratchDir() + "/out.seq";
    // Only the first record is written. Unlike GenBank, the date follows ENTERED, BASE COUNT uses
    // upper-case letters and OTHER, and the name-and-length field is narrower, ending 70 at column
    // 29.
    ASSERT_EQ(WriteFile(path, 13, recs), 1);
    EXPECT_EQ(ReadBytes(path), "LOCUS       seq1           70 bp    DNA             ENTERED   3/5/26\n"
                               "DEFINITION  test record\n"
                               "ACCESSION   AB000001\n"
                               "BASE COUNT       19 A     19 C     13 G     13 T      6 OTHER\n"
                               "ORIGIN      \n"
                               "        1 ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC ACGTACGTAC\n"
                               "       61 ACGTNNNNNU\n"
                               "//\n");

    Records none;
    const std::string empty = ScratchDir() + "/empty.seq";
    // An empty list returns 0, yet an empty file is left at the path, unlike the DNAStar writer
    // below.
    EXPECT_EQ(WriteFile(empty, 13, none), 0);
    ASSERT_TRUE(Exists(empty)) << "the IBI writer creates its file before it looks at the list";
    EXPECT_EQ(ReadBytes(empty), "");
}

TEST(IbiWriter, TwoDigitYears)
{
    const struct
    {
        int nYear;
        const char* text;
    } cases[] = {{2026, "3/5/26"}, {2000, "3/5/0"}, {1999, "3/5/99"}};
    for (const auto& c : cases)
    {
        // Each year is pinned at the same day and month. The year is printed as its last two
        // digits without zero padding, so a year ending in 00 prints as 0.
        CTime::SetFixedTime(CTime(c.nYear, 3, 5, 12, 0, 0).GetTime());
        EXPECT_STREQ(IbiHandler::IbiDate(), c.text);
    }
    // Cleared by hand because FixedClock is not used in this test.
    CTime::ClearFixedTime();
}

TEST(DnaStarReader, Rules)
{
    struct Case
    {
        const char* bytes;
        const char* name;
        const char* description;
        const char* sequence;
    } cases[] = {
        {"LOCUS GB:ABC123 more words\nDEFINITION  a clone  \n^^: header\n^^\nACGTN\nTTTT\n", "ABC123", "a clone  ",
         "ACGTN"},
        {"LOCUS EMBL: X56734\nDEFINITION\n^^\nAC GT\n", "X56734", "-", "ACGT"},
        {"LOCUS\nACCESSION   U12345 more\nno marks here\n", "dnastar.seq", "", ""},
    };
    // The LOCUS word loses a "GB:" or "EMBL:" prefix and any blank after it. The description keeps
    // its trailing blanks, and an empty DEFINITION reads as "-". Only the line after the bare "^^"
    // line is sequence, with blanks removed, so TTTT is not read. Without a LOCUS word the name
    // falls back to the file name, extension included.
    for (const auto& c : cases)
    {
        Records recs;
        // The reader returns 1 and makes exactly one record here, whether or not the marks are
        // present.
        ASSERT_EQ(ReadWith<DnaStarHandler>(c.bytes, recs, "dnastar.seq"), 1);
        ASSERT_EQ(recs.Size(), 1);
        EXPECT_STREQ(recs[0].m_strName, c.name) << c.bytes;
        EXPECT_STREQ(recs[0].m_strDescription, c.description) << c.bytes;
        EXPECT_STREQ(recs[0].m_strSequence, c.sequence) << c.bytes;
    }
}

TEST(DnaStarFiles, RecognisedWriteAndReadBack)
{
    FixedClock clock;
    SilentExport();
    Records recs;
    recs.Add("clone7", "ACGTACGTNN", "a clone").m_strAccession = "U1";
    recs.Add("other", "TTTT");
    const std::string path = ScratchDir() + "/out.seq";
    // Only the first record is written. ORIGIN carries no trailing blanks and is followed by a
    // "^^" line and the whole sequence on one line with no line end. BASE COUNT shows 2 each of a,
    // c, g and t, with the two N as others.
    ASSERT_EQ(WriteFile(path, 7, recs), 1);
    EXPECT_EQ(ReadBytes(path), "LOCUS       clone7                    10 bp    DNA                   5-MAR-2026\n"
                               "DEFINITION  a clone\n"
                               "ACCESSION   U1\n"
                               "BASE COUNT        2 a      2 c      2 g      2 t      2 others\n"
                               "ORIGIN\n"
                               "^^\n"
                               "ACGTACGTNN");
    Records back;
    // Read back, the file is recognised under the same code, and name, description, accession and
    // sequence all survive.
    ASSERT_EQ(ReadFile(path, back), 7);
    ASSERT_EQ(back.Size(), 1);
    EXPECT_STREQ(back[0].m_strName, "clone7");
    EXPECT_STREQ(back[0].m_strDescription, "a clone");
    EXPECT_STREQ(back[0].m_strAccession, "U1");
    EXPECT_STREQ(back[0].m_strSequence, "ACGTACGTNN");

    Records none;
    const std::string empty = ScratchDir() + "/none.seq";
    // An empty list returns 0 and creates no file.
    EXPECT_EQ(WriteFile(empty, 7, none), 0);
    EXPECT_FALSE(Exists(empty));
}

TEST(GenBankCorpus, RecordsMatchPeers)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder absent: " << CorpusDir();
    CheckCorpus("genbank/", {});
}

TEST(GenBankReader, EscapeStopsReadingAndKeepsRawRecords)
{
    EnsureResources();
    HeadlessBackend ui;
    ScopedBackend use(ui);
    // The escape request is set before reading starts, so the reader returns 0. The record it had
    // already created stays in the list without the finishing pass, so its length is still 0.
    ui.RequestEscape();
    Records recs;
    const int n = ReadWith<GenBankHandler>("LOCUS       E1                 4 bp\nORIGIN\n        1 acgt\n//\n"
                                           "LOCUS       E2                 4 bp\nORIGIN\n        1 acgt\n//\n",
                                           recs);
    EXPECT_EQ(n, 0);
    ASSERT_GE(recs.Size(), 1);
    EXPECT_EQ(recs[0].m_nLength, 0) << "no finishing pass after a cancel";
}
