// Nexus/PAUP: writer layout, the count, the interleaved and sequential matrix
// readers, round trips and the real files of the corpus.
#include "tests/formats/AlignTestUtil.h"

#include "conversion/formats/NexusHandler.h"

using namespace aligntest;

using NexusCorpus = AlignFixture;
using NexusReader = AlignFixture;
using NexusRoundTrip = AlignFixture;
using NexusWriter = AlignFixture;

namespace
{
const int kNexus = 17;

struct ReadCase
{
    const char* bytes;
    int nResult;
    std::vector<std::pair<std::string, std::string>> records; // name, text
};

void CheckReads(const ReadCase* cases, size_t nCases)
{
    for (size_t k = 0; k < nCases; ++k)
    {
        const ReadCase& c = cases[k];
        Records recs;
        EXPECT_EQ(ReadWith<NexusHandler>(c.bytes, recs), c.nResult) << c.bytes;
        ASSERT_EQ(recs.Size(), static_cast<int>(c.records.size())) << c.bytes;
        for (int i = 0; i < recs.Size(); ++i)
        {
            EXPECT_EQ(Str(recs[i].m_strName), c.records[i].first) << c.bytes;
            EXPECT_EQ(Str(recs[i].m_strSequence), c.records[i].second) << c.bytes;
        }
    }
}
} // namespace

TEST_F(NexusWriter, ExactBytes)
{
    SilentAlignment();
    Records recs;
    recs.Add("first one", "A.C~G", "", SEQTYPE_PROTEIN);
    recs.Add("p2", "AC--G", "", SEQTYPE_DNA);
    int nResult = 0;
    EXPECT_EQ(WriteBytesOf(kNexus, recs, &nResult),
              "#NEXUS\n\nbegin taxa;\n\tdimensions ntax=2;\n\ttaxlabels\n'first one'\np2\n;\nend;\n\n"
              "begin characters;\n\tdimensions nchar=5;\n\tformat datatype=protein missing=X gap=-;\n\tmatrix\n"
              "'first one'\nA-C-G\np2\nAC--G\n\t;\nend;\nbegin assumptions;\n\toptions deftype=unord;\nend;");
    EXPECT_EQ(nResult, 1);
}

TEST_F(NexusWriter, NamesThatAreNotOneWordAreQuoted)
{
    SilentAlignment();
    const std::pair<const char*, const char*> cases[] = {
        {"plain_name.1", "plain_name.1"},
        {"two words", "'two words'"},
        {"it's", "'it''s'"},
        {"a-b", "'a-b'"},
        {"x(1)", "'x(1)'"},
        {"tab\there", "'tab\there'"},
    };
    for (const auto& c : cases)
    {
        Records recs;
        recs.Add(c.first, "ACGT");
        recs.Add("other", "ACGA");
        int nResult = 0;
        const std::string bytes = WriteBytesOf(kNexus, recs, &nResult);
        ASSERT_EQ(nResult, 1) << c.first;
        const std::string word = c.second;
        EXPECT_NE(bytes.find("\ttaxlabels\n" + word + "\nother\n;"), std::string::npos) << c.first;
        EXPECT_NE(bytes.find("\tmatrix\n" + word + "\nACGT\n"), std::string::npos) << c.first;
    }
}

TEST_F(NexusWriter, MatrixLinesOfAHundred)
{
    SilentAlignment();
    Records recs;
    recs.Add("a", std::string(250, 'a').c_str());
    recs.Add("b", "C");
    int nResult = 0;
    const std::string bytes = WriteBytesOf(kNexus, recs, &nResult);
    ASSERT_EQ(nResult, 1);
    EXPECT_NE(bytes.find("datatype=dna missing=N"), std::string::npos);
    EXPECT_NE(bytes.find("\tmatrix\na\n" + std::string(100, 'a') + "\n" + std::string(100, 'a') + "\n" +
                         std::string(50, 'a') + "\nb\nC" + std::string(99, '-') + "\n"),
              std::string::npos);
}

TEST_F(NexusWriter, NothingWrittenWithoutColumns)
{
    SilentAlignment(1, false, true);    // every column holds a gap somewhere
    Records recs;
    recs.Add("a", "A-");
    recs.Add("b", "-C");
    int nResult = -1;
    EXPECT_EQ(WriteBytesOf(kNexus, recs, &nResult), "<no file>");
    EXPECT_EQ(nResult, 0);
}

TEST_F(NexusReader, Count)
{
    const std::pair<const char*, int> cases[] = {
        {"#NEXUS\nbegin data;\nDIMENSIONS NTAX=3 NCHAR=40;\n", 3},    // case-blind
        {"#NEXUS\nbegin data;\ndimensions ntax = 3 nchar=40;\n", 0},  // no spaces round "="
        {"#NEXUS\nntax=4\ndimensions nchar=4 ntax=2;\n", 2},         // both words on one line
        {"#NEXUS\ndimensions ntax=2000000000;\n", 0},                 // more than the file holds
        {"#NEXUS\n", 0},
    };
    for (const auto& c : cases)
    {
        const std::string path = WriteBytes("count.nex", c.first);
        NexusHandler handler(new HVStdioFile(path.c_str(), CFile::modeRead), path.c_str());
        EXPECT_EQ(handler.GetSeqCount(), c.second) << c.first;
    }
}

TEST_F(NexusReader, InterleavedMatrix)
{
    const ReadCase cases[] = {
        {"#NEXUS\nbegin data;\ndimensions ntax=2 nchar=8;\nformat datatype=dna INTERLEAVE;\nmatrix\n"
         "seq1 ACGT\nseq2   TTTT\n\n [a line beginning with a space]\nseq1 GGGG\nseq2 CCCC\n;\nend;\n",
         2, {{"seq1", "ACGTGGGG"}, {"seq2", "TTTTCCCC"}}},
        // A first-record line holding ";" ends the matrix; its text is not added.
        {"#NEXUS\nbegin characters;\ndimensions ntax=1;\nformat interleave;\nmatrix\nseq1 AC\nseq1 GT;\n",
         1, {{"seq1", "AC"}}},
        // Only the first record's position skips a line beginning with a space.
        {"#NEXUS\nbegin data;\ndimensions ntax=2;\nformat interleave;\nmatrix\nseq1 AC\n x TT\n;\n",
         2, {{"seq1", "AC"}, {"", "xTT"}}},
        // A line without a space adds nothing.
        {"#NEXUS\nbegin data;\ndimensions ntax=2;\nformat interleave;\nmatrix\nseq1 AC\nseq2\n;\n",
         2, {{"seq1", "AC"}, {"", ""}}},
        // A matrix that is never closed fails and leaves no records behind.
        {"#NEXUS\nbegin data;\ndimensions ntax=2;\nformat interleave;\nmatrix\nseq1 AC\nseq2 GT\n", 0, {}},
        // No "format" line in the data block, or no "matrix" line: nothing.
        {"#NEXUS\nbegin data;\ndimensions ntax=2;\nmatrix\nseq1 AC\n;\n", 0, {}},
        {"#NEXUS\nbegin data;\ndimensions ntax=1;\nformat interleave;\nseq1 AC\n;\n", 0, {}},
    };
    CheckReads(cases, std::size(cases));
}

TEST_F(NexusReader, SequentialMatrix)
{
    const ReadCase cases[] = {
        {"#NEXUS\nbegin taxa;\ndimensions ntax=2;\ntaxlabels\n  s1  \ns2\n;\nend;\n"
         "begin characters;\ndimensions nchar=8;\nformat datatype=dna;\nmatrix\ns1\nACGT\nACGT\ns2\nTTTT\nTTTT\n;\n",
         2, {{"s1", "ACGTACGT"}, {"s2", "TTTTTTTT"}}},
        // A text holding the next record's name ends its record at that line.
        {"#NEXUS\nbegin taxa;\ndimensions ntax=2;\ntaxlabels\ns1\ns2\n;\nend;\n"
         "begin data;\nformat datatype=dna;\nmatrix\ns1\nACGT\nGGs2GG\nTTTT\n;\n",
         2, {{"s1", "ACGT"}, {"s2", "TTTT"}}},
        // A taxlabels line that is one quoted word names its record without
        // the quotes; anything else is the name as it stands.
        {"#NEXUS\nbegin taxa;\ndimensions ntax=3;\ntaxlabels\n'a b'\n'it''s'\n'x' 'y'\n;\nend;\n"
         "begin data;\nformat datatype=dna;\nmatrix\n'a b'\nAC\n'it''s'\nGG\n'x' 'y'\nTT\n;\n",
         3, {{"a b", "AC"}, {"it's", "GG"}, {"'x' 'y'", "TT"}}},
    };
    CheckReads(cases, std::size(cases));
}

TEST_F(NexusReader, SequentialWithoutTaxlabels)
{
    Records recs;
    EXPECT_EQ(ReadWith<NexusHandler>("#NEXUS\nbegin data;\ndimensions ntax=2;\nformat datatype=dna;\nmatrix\n"
                                     "s1\nACGT\ns2\nTTTT\n;\n",
                                     recs),
              0);
    EXPECT_EQ(recs.Size(), 0);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Tesselon: Cannot read sequence names.  File may be missing taxlabel field");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(NexusRoundTrip, ReadsBackWithTheSequentialReader)
{
    SilentAlignment();
    Records recs;
    std::string strLong;
    for (int i = 0; i < 230; ++i)
        strLong += "ACGTN"[i % 5];
    recs.Add("alpha one", strLong.c_str());
    recs.Add("it's", "AC.GT~");
    recs.Add("gamma", "");
    const std::string path = ScratchDir() + "/round.nex";
    ASSERT_EQ(WriteFile(path, kNexus, recs), 1);

    Records back;
    int nResult = 0;
    ASSERT_EQ(ReadFile(path, back, &nResult), kNexus);
    ASSERT_EQ(nResult, 3);
    EXPECT_STREQ(back[0].m_strName, "alpha one");   // written in quotes, read without
    EXPECT_STREQ(back[1].m_strName, "it's");
    EXPECT_STREQ(back[2].m_strName, "gamma");
    EXPECT_EQ(Str(back[0].m_strSequence), strLong);
    EXPECT_EQ(Str(back[1].m_strSequence), "AC-GT-" + std::string(224, '-'));
    EXPECT_EQ(Str(back[2].m_strSequence), std::string(230, '-'));
}

TEST_F(NexusCorpus, ReadsAsThePeersDo)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    const CorpusCheck checks[] = {
        {"nexus/opuntia.emboss.nex", kNexus, 0, Compare::All},
        {"nexus/hedgehog.readseq.nex", kNexus, 0, Compare::All},
        // The matrix's closing ";" stands on the last record's line and stays in its text.
        {"nexus/bioperl_char-interleave.nex", kNexus, 0, Compare::Names},
        // Quoted names ('Homo sapiens') are not understood: only the count holds.
        {"nexus/bioperl_testaln.nexus", kNexus, 0, Compare::Count},
        // Comments inside blocks and quoted names are read as matrix lines.
        {"nexus/test_Nexus_input.nex", kNexus, 0, Compare::Count},
        {"nexus/bioperl_intrablock-comment.nex", kNexus, 0, Compare::Count},
    };
    for (const CorpusCheck& check : checks)
        CheckCorpus<NexusHandler>(check);
}

TEST_F(NexusCorpus, SequentialFilesWithoutTaxaBlock)
{
    if (!HaveCorpus())
        GTEST_SKIP() << "corpus folder not found: " << CorpusDir();
    // Sequential matrices take their names from a taxa block, which these lack.
    for (const char* file : {"nexus/codonposset.nex", "nexus/opuntia.emboss-noninterleaved.nex"})
    {
        Records recs;
        int nResult = -1;
        EXPECT_EQ(ReadFile(CorpusDir() + "/" + file, recs, &nResult), kNexus) << file;
        EXPECT_EQ(nResult, 0) << file;
        EXPECT_EQ(recs.Size(), 0) << file;
    }
    EXPECT_EQ(m_ui.MessageBoxes().size(), 2u);
}
