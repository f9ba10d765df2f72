// The helpers every handler shares: classification, clean-up, unique names,
// file titles and the accessors with index tests.
#include "ConversionTest.h"

#include <chrono>

#include "conversion/FormatHandler.h"

namespace
{
// The handler has no file, which is enough for the helpers tested here. ReadingProgress builds its
// own handler with a real file.
class HelperTest : public ConversionTest
{
protected:
    FormatHandler m_handler{nullptr, "test.seq"};

    // Names for records with the given names.
    std::vector<std::string> UniqueNames(const std::vector<std::string>& names, int nMaxLength)
    {
        // The records are created here and deleted in the loop below, after their names have been
        // compared.
        CPtrArray records;
        for (const std::string& s : names)
        {
            CSequence* pSeq = new CSequence;
            pSeq->m_strName = s.c_str();
            records.Add(pSeq);
        }
        CStringArray arrNames;
        // MakeUniqueNames fills arrNames with one name per record, in record order.
        m_handler.MakeUniqueNames(arrNames, &records, nMaxLength);
        std::vector<std::string> result;
        for (int i = 0; i < arrNames.GetSize(); i++)
            result.push_back(arrNames[i].str());
        for (int i = 0; i < records.GetSize(); i++)
        {
            // The records keep their names.
            EXPECT_EQ(static_cast<CSequence*>(records[i])->m_strName.str(), names[i]);
            delete static_cast<CSequence*>(records[i]);
        }
        return result;
    }
};
} // namespace

TEST_F(HelperTest, ClassifySequence)
{
    struct Case
    {
        std::string text;
        int type;
    };
    const Case cases[] = {
        {"ACGT", SEQTYPE_DNA},
        {"acgt", SEQTYPE_DNA},
        {"ACGU", SEQTYPE_RNA},
        {"ACGTU", SEQTYPE_DNA},       // equal T and U counts
        {"ACGN", SEQTYPE_DNA},
        {"ACGTR", SEQTYPE_NUCLEOTIDE},
        {"ACGTX*", SEQTYPE_NUCLEOTIDE},
        {"ACRY", SEQTYPE_PROTEIN},    // as many ambiguity letters as bases
        {"MKVL", SEQTYPE_PROTEIN},
        {"ACDE", SEQTYPE_PROTEIN},
        {"ACGJ", SEQTYPE_UNKNOWN},
        {"ACGo", SEQTYPE_UNKNOWN},
        {"---", SEQTYPE_UNKNOWN},
        {"", SEQTYPE_UNKNOWN},
        {"AC1GT", SEQTYPE_DNA},
        {"AC\xC9GT", SEQTYPE_DNA},    // bytes above 127 are not letters
        {std::string(1000, 'A') + "E", SEQTYPE_DNA},   // stops after 301 counted letters
        {std::string(300, 'A') + "E", SEQTYPE_PROTEIN},
        {std::string(400, 'E') + "ACGT", SEQTYPE_PROTEIN},
        // The stop falls exactly on the 301st counted letter, however many
        // uncounted characters come between.
        {std::string(299, 'A') + std::string(50, '-') + "AE", SEQTYPE_PROTEIN},
        {std::string(299, 'A') + std::string(50, '-') + "AAE", SEQTYPE_DNA},
        {std::string(150, 'U') + std::string(2000, '-') + std::string(151, 'T') + "UU", SEQTYPE_DNA},
        {std::string(1024, 'E'), SEQTYPE_PROTEIN},
        {std::string(5000, 'e') + std::string(5000, '.') + "J", SEQTYPE_UNKNOWN},
    };
    // Only the first 20 characters are streamed, so the long cases keep failure messages short.
    for (const Case& c : cases)
        EXPECT_EQ(FormatHandler::ClassifySequence(c.text.c_str(), static_cast<int>(c.text.size())), c.type)
            << c.text.substr(0, 20);
    // Only the first nLength characters are classified. A zero or negative length gives
    // SEQTYPE_UNKNOWN without reading the text.
    EXPECT_EQ(FormatHandler::ClassifySequence("ACGTEEEE", 4), SEQTYPE_DNA);   // only nLength counts
    EXPECT_EQ(FormatHandler::ClassifySequence("ACGT", 0), SEQTYPE_UNKNOWN);
    EXPECT_EQ(FormatHandler::ClassifySequence("ACGT", -1), SEQTYPE_UNKNOWN);
}

// Letters are kept except j, J, o and O, along with the punctuation in the third case. Digits,
// blanks, line ends, commas, NUL and bytes above 127 are dropped. For example, "ac gt-1\r\n*j"
// keeps a, c, g, t, - and * to give "acgt-*".
TEST_F(HelperTest, CleanSequence)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ac gt-1\r\n*j", "acgt-*"},
        {"", ""},
        {"_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\", "_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\"},
        {"A,B\tC 12 3jJoO", "ABC"},
        {std::string("A\0C\xE9G", 5), "ACG"},
        {"MKVLAAGIVG", "MKVLAAGIVG"},
    };
    // The NUL case expects the C after the NUL to survive. The CString must therefore hold all
    // five bytes.
    for (const Case& c : cases)
    {
        CString str(c.in);
        m_handler.CleanSequence(str);
        EXPECT_EQ(str.str(), c.out);
    }
}

// FinishSequence cleans the text, stores its length and classifies it. "ACGU 10\nACGU" loses the
// blank, digits and line end, leaving 8 letters with U and no T, so the result is RNA.
TEST_F(HelperTest, FinishingPass)
{
    CSequence seq;
    seq.m_strSequence = "ACGU 10\nACGU";
    m_handler.FinishSequence(&seq);
    EXPECT_EQ(seq.m_strSequence, "ACGUACGU");
    EXPECT_EQ(seq.m_nLength, 8);
    EXPECT_EQ(seq.m_nType, SEQTYPE_RNA);
}

// Names are cut to the limit, then numbered with "~n" where needed. A number already used by an
// earlier output is skipped, and case is significant. Uniqueness is decided before blanks become
// underscores, so "a b" and "a_b" both give "a_b".
TEST_F(HelperTest, UniqueNames)
{
    typedef std::vector<std::string> Names;
    struct Case
    {
        const char* what;
        Names in;
        int max;
        Names out;
    };
    // Twelve equal names must be numbered 1 to 11 after the first, so two-digit suffixes are
    // covered.
    Names twelve(12, "AB");
    Names twelveOut = {"AB"};
    for (int k = 1; k < 12; k++)
        twelveOut.push_back("AB~" + std::to_string(k));
    const Case cases[] = {
        {"truncated then numbered", {"sequence1", "sequence2", "sequence3"}, 8, {"sequence", "sequen~1", "sequen~2"}},
        {"short duplicates", {"AB", "AB", "AB"}, 8, {"AB", "AB~1", "AB~2"}},
        {"twelve", twelve, 8, twelveOut},
        {"blanks trimmed and replaced", {" my seq "}, 10, {"my_seq"}},
        {"decided before the blanks", {"a b", "a_b"}, 10, {"a_b", "a_b"}},
        {"suffix already taken", {"AB~1", "AB", "AB"}, 8, {"AB~1", "AB", "AB~2"}},
        {"case matters", {"ab", "AB"}, 8, {"ab", "AB"}},
        {"number may exceed the limit", {"abcdefgh", "abcdefgh"}, 4, {"abcd", "abcd~1"}},
        {"empty names", {"", ""}, 8, {"", "~1"}},
        {"stem of six, from the truncated name", {"abcdefghij", "abcdefghik"}, 8, {"abcdefgh", "abcdef~1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniqueNames(c.in, c.max), c.out) << c.what;
}

TEST_F(HelperTest, UniqueNamesStayFastForManyEqualNames)
{
    // Writers call this on hundreds of thousands of records; comparing every
    // name with every earlier one would take hours here.
    const int nCount = 200000;
    // With 200000 equal names the last one gets "~199999". At 13 characters that is well past the
    // limit of 8, which the numbering may exceed.
    std::vector<std::string> names(nCount, "contig");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> result = UniqueNames(names, 8);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(result.size(), static_cast<size_t>(nCount));
    EXPECT_EQ(result[0], "contig");
    EXPECT_EQ(result[1], "contig~1");
    EXPECT_EQ(result[nCount - 1], "contig~" + std::to_string(nCount - 1));
    // Only the elapsed time is bounded, at 20 seconds. The exact numbering is checked above.
    EXPECT_LT(seconds, 20.0);
}

// A name counts as unique unless an earlier index holds the same text. So index 0 passes even
// though index 2 repeats it, and a negative index returns 1.
TEST_F(HelperTest, IsNameUnique)
{
    CStringArray names;
    names.Add("a");
    names.Add("b");
    names.Add("a");
    EXPECT_EQ(FormatHandler::IsNameUnique(names, 0), 1);
    EXPECT_EQ(FormatHandler::IsNameUnique(names, 1), 1);
    EXPECT_EQ(FormatHandler::IsNameUnique(names, 2), 0);
    EXPECT_EQ(FormatHandler::IsNameUnique(names, -5), 1);
}

// The title drops the directory, with either separator, and only the last extension. A leading dot
// and a dot in the directory do not count as extensions.
TEST_F(HelperTest, FileTitleFromPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\data\\run12.abi", "run12"},
        {"/data/run12.abi", "run12"},
        {"clone.seq.scf", "clone.seq"},
        {"plain", "plain"},
        {"a.b.c", "a.b"},
        {"abc.", "abc"},
        {".profile", ".profile"},
        {"dir.d/file", "file"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatHandler::GetFileTitleFromPath(c.first), c.second) << c.first;
}

// A start equal to the length is allowed and gives an empty string. A count past the end is
// clamped, so 1 with 100 still gives "CGT".
TEST_F(HelperTest, CheckedAccessorsInRange)
{
    const CString str = "ACGT";
    EXPECT_EQ(m_handler.CheckedMid(str, 4), "");
    EXPECT_EQ(m_handler.CheckedMid(str, 1), "CGT");
    EXPECT_EQ(m_handler.CheckedMidCount(str, 1, 100), "CGT");
    EXPECT_EQ(m_handler.CheckedGetAt(str, 3), 'T');

    CPtrArray records;
    CSequence seq;
    records.Add(&seq);
    EXPECT_EQ(m_handler.GetSequenceAt(&records, 0), &seq);
    CStringArray texts;
    texts.Add("x");
    EXPECT_EQ(m_handler.GetStringAt(&texts, 0), "x");
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// An index equal to the length is a fault for CheckedGetAt but not for CheckedMid. Each fault
// raises a user exception after exactly one stop box whose text starts with a fixed sentence.
TEST_F(HelperTest, CheckedAccessorsReportBadIndices)
{
    const CString str = "ACGT";
    CPtrArray empty;
    CStringArray noTexts;
    CPtrArray one;
    CSequence seq;
    one.Add(&seq);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Mid past the end", [&] { m_handler.CheckedMid(str, 5); }},
        {"Mid negative", [&] { m_handler.CheckedMid(str, -1); }},
        {"MidCount past the end", [&] { m_handler.CheckedMidCount(str, 5, 1); }},
        {"GetAt at the length", [&] { m_handler.CheckedGetAt(str, 4); }},
        {"GetAt negative", [&] { m_handler.CheckedGetAt(str, -1); }},
        {"sequence in empty array", [&] { m_handler.GetSequenceAt(&empty, 0); }},
        {"sequence past the end", [&] { m_handler.GetSequenceAt(&one, 1); }},
        {"text in empty array", [&] { m_handler.GetStringAt(&noTexts, 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        // Cleared on each pass so that the count of one box refers to this case only.
        m_ui.ClearRecords();
        EXPECT_USER_EXCEPTION(c.second());
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
        const auto& box = m_ui.MessageBoxes()[0];
        EXPECT_EQ(box.strCaption, "Tesselon");
        EXPECT_EQ(box.strText.Left(25), "Array index out of range.");
        EXPECT_NE(box.strText.Find("@"), -1) << "names a support address";
        EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONSTOP));
    }
}

// The file is 16 bytes: ">a\n" and ">b\n" are 3 each, and "ACGT\n" and "GGCC\n" are 5 each.
TEST_F(HelperTest, ReadingProgress)
{
    const std::string strPath = WriteFile("reads.fasta", ">a\nACGT\n>b\nGGCC\n");
    FormatHandler handler(new HVStdioFile(strPath.c_str(), CFile::modeRead), strPath.c_str());
    EXPECT_EQ(handler.m_bProgressCreated, 0);

    // BeginProgress shows the window, sets the file's length as the upper bound and titles it with
    // the file name without its extension. Cancel stays disabled while reading.
    handler.BeginProgress();
    EXPECT_EQ(handler.m_bProgressCreated, 1);
    tesselon::ProgressWindow& wnd = handler.m_wndProgress;
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_EQ(wnd.GetUpper(), 16);   // the file's length
    CString strText;
    wnd.GetDlgItemText(tesselon::ProgressWindow::kIdText, strText);
    EXPECT_EQ(strText, "Reading file reads");
    EXPECT_FALSE(wnd.GetDlgItem(tesselon::ProgressWindow::kIdCancel)->IsWindowEnabled());

    CString strLine;
    handler.m_pFile->ReadString(strLine);
    handler.m_pFile->ReadString(strLine);
    // After two lines, 3 + 5 bytes have been read, and StepProgress reports that file position, 8.
    handler.StepProgress();
    EXPECT_EQ(wnd.GetLastPos(), 8);   // the file position
    EXPECT_FALSE(wnd.Cancelled());

    // RestartProgress sets the position back to 0. EndProgress then hides the window.
    handler.RestartProgress();
    EXPECT_EQ(wnd.GetLastPos(), 0);
    handler.EndProgress();
    EXPECT_FALSE(wnd.IsWindowVisible());
}
