// Clustal: writer layout, reader block and name rules, round trips, the
// cancelled-write mend and the real files of the corpus.
#include "tests/formats/AlignTestUtil.h"

#include "conversion/formats/ClustalHandler.h"

using namespace aligntest;

using ClustalCorpus = AlignFixture;
using ClustalReader = AlignFixture;
using ClustalRoundTrip = AlignFixture;
using ClustalWriter = AlignFixture;

namespace
{
const int kClustal = 2;
const char* kHeader = "CLUSTAL W (1.7) multiple sequence alignment\n\n";
} // namespace

TEST_F(ClustalWriter, ExactBytes)
{
    SilentAlignment(1);
    Records recs;
    const std::string strFirst = std::string(15 * 4, 'A').replace(0, 4, "ACGT") + "G";
    recs.Add("a_rather_long_name", strFirst.c_str());
    recs.Add("x", "TT~T");      // padded to 61 columns; gaps are written as they are
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kClustal, recs, &nResult);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(bytes, std::string(kHeader) +
                         "a_rather_lo      " + strFirst.substr(0, 60) + "\n" +
                         "x                TT~T" + std::string(56, '-') + "\n" +
                         "\n\n" +
                         "a_rather_lo      G\n" +
                         "x                -\n" +
                         "\n\n");
}

TEST_F(ClustalWriter, BlanksInNamesAreWrittenAsUnderscores)
{
    SilentAlignment(1);
    Records recs;
    recs.Add("my seq one", "ACGT");
    recs.Add(" lead\ttab", "ACGA");
    int nResult = 0;
    EXPECT_EQ(WriteBytesOf(kClustal, recs, &nResult),
              std::string(kHeader) + "my_seq_one       ACGT\n_lead_tab        ACGA\n\n\n");
    EXPECT_EQ(nResult, 1);
}

TEST_F(ClustalWriter, SingleRecordKeepsItsText)
{
    SilentAlignment(0, true, true, true);   // no processing for a single record
    Records recs;
    recs.Add("only", "AC-GN");
    int nResult = 0;
    EXPECT_EQ(WriteBytesOf(kClustal, recs, &nResult),
              std::string(kHeader) + "only             AC-GN\n\n\n");
    EXPECT_EQ(nResult, 1);
}

TEST_F(ClustalWriter, EmptyAlignmentAndEmptyList)
{
    // Every column removed: a legitimately empty alignment is a header alone.
    SilentAlignment(1, true);
    Records recs;
    recs.Add("a", "--.~");
    recs.Add("b", "-");
    int nResult = 0;
    EXPECT_EQ(WriteBytesOf(kClustal, recs, &nResult), std::string(kHeader));
    EXPECT_EQ(nResult, 1);

    Records none;
    EXPECT_EQ(WriteBytesOf(kClustal, none, &nResult), "<no file>");
    EXPECT_EQ(nResult, 0);
}

TEST_F(ClustalReader, BlockAndNameRules)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::pair<std::string, std::string>> records; // name, text
    } cases[] = {
        // Residue counts, conservation lines and blank lines.
        {"CLUSTAL W\n\nseq1            ACGTACGTAC 10\nseq2            TTTTTTTTTT 10\n"
         "                **  *\n\nseq1            GGGG 14\nseq2            CCCC 14\n",
         {{"seq1", "ACGTACGTACGGGG"}, {"seq2", "TTTTTTTTTTCCCC"}}},
        // A name longer than the 16-column field (ClustalW writes up to 30)
        // is the whole first word, in every block; a word of exactly 16
        // characters and a name that fits keep the column split.
        {"CLUSTAL W (1.83)\n\ngi|14150838|gb|AAK54648.1|AF37      MSEKLQ\nshort           MSEKLA\n\n"
         "gi|14150838|gb|AAK54648.1|AF37      VVGG\nshort           VVGA\n",
         {{"gi|14150838|gb|AAK54648.1|AF37", "MSEKLQVVGG"}, {"short", "MSEKLAVVGA"}}},
        {"CLUSTAL\nabcdefghijklmnop ACGT\nabcdefghijklmnopQRS\tAC GT\n",
         {{"abcdefghijklmnop", "ACGT"}, {"abcdefghijklmnopQRS", "ACGT"}}},
        // Names come from the first block only.
        {"CLUSTAL\n\na               AC\nb               GT\n\nzzz             GG\nyyy             CC\n",
         {{"a", "ACGG"}, {"b", "GTCC"}}},
        // The header line is never examined, even when it looks like a record.
        {"seq0            TTTT\nseq1            ACGT\n", {{"seq1", "ACGT"}}},
        // The file ends inside a block: the last record lacks that block's text.
        {"CLUSTAL\n\na               AC\nb               GT\nc               TT\n\n"
         "a               AC\nb               GT",
         {{"a", "ACAC"}, {"b", "GTGT"}, {"c", "TT"}}},
        // After the first line of a block, any line is a record's line, even one
        // beginning with a space.
        {"CLUSTAL\n\na               AC\nb               GT\n\na               AC\n                TT\n",
         {{"a", "ACAC"}, {"b", "GTTT"}}},
        {"CLUSTAL W\n\n   \n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Records recs;
        const int n = ReadWith<ClustalHandler>(c.bytes, recs);
        ASSERT_EQ(n, static_cast<int>(c.records.size())) << c.bytes;
        ASSERT_EQ(recs.Size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(Str(recs[i].m_strName), c.records[i].first) << c.bytes;
            EXPECT_EQ(Str(recs[i].m_strSequence), c.records[i].second) << c.bytes;
        }
    }
}

TEST_F(ClustalReader, ShortRecordLineIsAnIndexError)
{
    Records recs;
    EXPECT_THROW(ReadWith<ClustalHandler>("CLUSTAL\n\nseq1            ACGT\nshort\n", recs), CUserException);
}

TEST_F(ClustalReader, CountingTwiceGivesTheSameCount)
{
    const std::string path = WriteBytes("two.aln", "CLUSTAL\n\na               AC\nb               GT\n");
    ClustalHandler handler(new HVStdioFile(path.c_str(), CFile::modeRead), path.c_str());
    EXPECT_EQ(handler.GetSeqCount(), 2);
    EXPECT_EQ(handler.GetSeqCount(), 2);
    EXPECT_EQ(handler.m_nSeqCount, 2);
}

TEST_F(ClustalRoundTrip, TextsSurviveNamesAreCut)
{
    SilentAlignment(1);
    Records recs;
    std::string strLong;
    for (int i = 0; i < 130; ++i)
        strLong += "ACGT-"[i % 5];
    recs.Add("first_record_name", strLong.c_str());
    recs.Add("second", "MKV*LLE~~");
    const std::string path = ScratchDir() + "/round.aln";
    ASSERT_EQ(WriteFile(path, kClustal, recs), 1);

    Records back;
    int nResult = 0;
    ASSERT_EQ(ReadFile(path, back, &nResult), kClustal);
    ASSERT_EQ(nResult, 2);
    EXPECT_STREQ(back[0].m_strName, "first_recor");
    EXPECT_STREQ(back[0].m_strSequence, strLong.c_str());
    EXPECT_EQ(Str(back[1].m_strName), "second");
    EXPECT_EQ(Str(back[1].m_strSequence), "MKV*LLE~~" + std::string(121, '-'));
}

TEST_F(ClustalCorpus, ReadsAsThePeersDo)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    // Names longer than the 16-column name field (ClustalW's up to 30) are
    // read whole, so those files compare in full too.
    const CorpusCheck checks[] = {
        {"clustal/bioperl_testaln.clustalw", kClustal, 16, Compare::All},
        {"clustal/bioruby_example1-seqnos.aln", kClustal, 0, Compare::All},
        {"clustal/clustalw.aln", kClustal, 0, Compare::All},
        {"clustal/hedgehog.aln", kClustal, 0, Compare::All},
        // Kalign's header says "ClustalW", not "CLUSTAL", and its 14-column
        // name field puts text inside our 16-column one.
        {"clustal/kalign.aln", -1, 16, Compare::Count},
        {"clustal/odd_consensus.aln", kClustal, 16, Compare::All},
        {"clustal/opuntia.aln", kClustal, 0, Compare::All},
    };
    for (const CorpusCheck& check : checks)
        CheckCorpus<ClustalHandler>(check);
}

// Cancelling the alignment dialog or a column step writes no file and answers
// 0 in every alignment format (Clustal and MSF included).
using AlignmentWriters = AlignFixture;

TEST_F(AlignmentWriters, CancelWritesNothing)
{
    const int formats[] = {2, 16, 17, 18, 24};
    for (const int nFormat : formats)
    {
        Records recs;
        recs.Add("a", "AC-GT");
        recs.Add("b", "ACGGT");

        // The dialog.
        m_app.WriteProfileInt("Alignments", "ShowAlignDlg", 1);
        m_ui.ScriptDialog(5004, {Dlg::Cancel()});
        int nResult = -1;
        EXPECT_EQ(WriteBytesOf(nFormat, recs, &nResult), "<no file>") << nFormat;
        EXPECT_EQ(nResult, 0) << nFormat;

        // A column step, by Escape on the progress window.
        SilentAlignment(1, true);
        m_ui.RequestEscape();
        nResult = -1;
        EXPECT_EQ(WriteBytesOf(nFormat, recs, &nResult), "<no file>") << nFormat;
        EXPECT_EQ(nResult, 0) << nFormat;

        // The same step run to its end writes the file.
        nResult = -1;
        EXPECT_NE(WriteBytesOf(nFormat, recs, &nResult), "<no file>") << nFormat;
        EXPECT_EQ(nResult, 1) << nFormat;
    }
    EXPECT_EQ(m_ui.DialogsShown(), std::vector<UINT>(5, 5004));
}
