// File-dialog filters, filter positions, user-ordered format lists in the
// profile, and IBI/Pustell file names.
#include "ConversionTest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "conversion/Seqio.h"
#include "conversion/StringTokenizer.h"

namespace
{
class FormatListsTest : public ConversionTest
{
protected:
    // The list's format indices; the ints are deleted.
    static std::vector<int> Take(CPtrArray& arr)
    {
        std::vector<int> v;
        for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i)
        {
            v.push_back(*static_cast<int*>(arr[i]));
            delete static_cast<int*>(arr[i]);
        }
        arr.RemoveAll();
        return v;
    }
    // The array takes the new ints. The caller must pass it to Take, or delete them another way,
    // before it goes out of scope.
    static void Fill(CPtrArray& arr, const std::vector<int>& v)
    {
        for (int n : v)
            arr.Add(new int(n));
    }
    // A null lpszStored leaves the profile untouched, so a caller that wants "nothing stored" must
    // clear the key first. pResult receives LoadFormatListOrder's return value, and the returned
    // vector is the loaded order with its ints already freed.
    std::vector<int> Load(const char* lpszStored, unsigned nMask, int* pResult = nullptr)
    {
        if (lpszStored != nullptr)
            m_app.WriteProfileString("Lists", "Merge", lpszStored);
        CPtrArray arr;
        const int nResult = m_seqio.LoadFormatListOrder(arr, "Lists", "Merge", nMask);
        if (pResult != nullptr)
            *pResult = nResult;
        return Take(arr);
    }

    // The profile reads and writes in these tests go through this object under the section
    // "Lists".
    CWinApp m_app{"FormatListsTest"};
    CSeqio m_seqio;
};

// The order LoadDefaultFormatListOrder gives for mask 0x800, as DefaultOrders checks. A stored
// list that fails verification falls back to exactly this.
const std::vector<int> kArrayDefault = {2, 5, 3, 27, 16, 15, 17, 18, 24};
} // namespace

// The import filter puts "All files" first and then one pair per catalogue row. DNAStar appears
// twice, once for each of its two rows. Like every filter here it ends with a double bar.
TEST_F(FormatListsTest, FilterStrings)
{
    EXPECT_EQ(std::string(m_seqio.GetImportFilterString()),
              "All files (*.*)|*.*|"
              "ABI (*.abi)|*.abi|Clustal (*.aln)|*.aln|FASTA (*.nt;*.aa)|*.nt;*.aa|DCSE (*.dcs)|*.dcs|"
              "DNASIS (*.seq)|*.seq|DNAStar (*.seq)|*.seq|EMBL (*.emb)|*.emb|GenBank (*.gb)|*.gb|"
              "GDE (*.gde)|*.gde|Macaw (*.mcw)|*.mcw|MSF (*.msf)|*.msf|Nexus/PAUP (*.pau)|*.pau|"
              "PHYLIP Interleaved (*.phy)|*.phy|PIR/NBRF (*.pir)|*.pir|SCF (*.scf)|*.scf|"
              "Strider (*.seq;*.aa)|*.seq;*.aa|Swiss-Prot (*.emb)|*.emb|TreeCon (*.seq)|*.seq|"
              "Strider Binary (*.str)|*.str|DNAStar (*.seq)|*.seq||");

    // bAminoFirst swaps the extension order, so "*.nt;*.aa" becomes "*.aa;*.nt". bAllFiles adds
    // "All files" at the end rather than at the front as in the import filter.
    struct Case
    {
        int nMask, bAminoFirst, bAllFiles;
        const char* filter;
    } cases[] = {
        {0x800, 0, 1,
         "Clustal (*.aln)|*.aln|FASTA (*.nt;*.aa)|*.nt;*.aa|MSF (*.msf)|*.msf|Nexus/PAUP (*.pau)|*.pau|"
         "PHYLIP Interleaved (*.phy)|*.phy|TreeCon (*.seq)|*.seq|FASTA (Strict) (*.nt;*.aa)|*.nt;*.aa|"
         "All files (*.*)|*.*||"},
        {0x1000, 1, 0,
         "FASTA (*.aa;*.nt)|*.aa;*.nt|FASTA (Sequin) (*.nt)|*.nt|DNASIS (*.seq)|*.seq|DNAStar (*.seq)|*.seq|"
         "GenBank (*.gb)|*.gb|IBI/Pustell (*.aa;*.seq)|*.aa;*.seq|FASTA (Strict) (*.aa;*.nt)|*.aa;*.nt||"},
        {0, 0, 1, "All files (*.*)|*.*||"},
        {0x0400, 0, 0, "|"}, // no writable row is undefined
    };
    // The mask is streamed so that a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(m_seqio.GetFilterString(c.nMask, c.bAminoFirst, c.bAllFiles)), c.filter) << c.nMask;
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// For mask 0x800 the seven filter positions map to rising catalogue indices. The filter is
// therefore in catalogue order, not the name order used for the default lists.
TEST_F(FormatListsTest, FilterPositionToFormatIndex)
{
    const int expected0x800[] = {2, 3, 16, 17, 18, 24, 27};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_seqio.GetIndexFromSubIndex(i, 0x800), expected0x800[i]) << i;
    EXPECT_EQ(m_seqio.GetIndexFromSubIndex(0, FORMAT_SINGLESEQ), 3);
    EXPECT_EQ(m_seqio.GetIndexFromSubIndex(5, FORMAT_SINGLESEQ), 13);

    // Position 7 is one past the last of the seven rows, so every value here is out of range and
    // must raise a user exception with an error box.
    for (int nSubIndex : {7, 29, -1, 1000})
    {
        // Cleared on each pass so that ExpectOneBox sees only the box from this call.
        m_ui.ClearRecords();
        EXPECT_USER_EXCEPTION(m_seqio.GetIndexFromSubIndex(nSubIndex, 0x800));
        ExpectOneBox("Tesselon.dll Error", "Invalid format index");
    }
}

TEST_F(FormatListsTest, DefaultOrders)
{
    CPtrArray arr;
    // A return of 1 means rows were found. The array is then drained by Take so it can be reused
    // for the next mask.
    EXPECT_EQ(m_seqio.LoadDefaultFormatListOrder(arr, 0x800), 1);
    EXPECT_EQ(Take(arr), kArrayDefault);

    // Every row for the mask 0, sorted by name in byte order, DNAStar 7
    // before 26.
    EXPECT_EQ(m_seqio.LoadDefaultFormatListOrder(arr, 0), 1);
    const std::vector<int> all = Take(arr);
    // 28 rows in all, so valid catalogue indices run from 0 to 27.
    ASSERT_EQ(all.size(), 28u);
    // The check uses <= rather than <, because the two DNAStar rows have equal names.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(std::strcmp(m_seqio.GetFormatName(all[i - 1]), m_seqio.GetFormatName(all[i])), 0) << i;
    const auto it7 = std::find(all.begin(), all.end(), 7);
    ASSERT_NE(it7, all.end());
    EXPECT_EQ(*(it7 + 1), 26);
    EXPECT_EQ(all.front(), 0); // "ABI"

    // All bits of the mask must be present; none matching appends nothing.
    EXPECT_EQ(m_seqio.LoadDefaultFormatListOrder(arr, FORMAT_READ | FORMAT_TRACEDATA), 1);
    // Only rows 0 and 21 carry both bits. A row with just one of them is left out.
    EXPECT_EQ(Take(arr), (std::vector<int>{0, 21}));
    // No row can be both nucleotide-only and amino-only, so the call returns 0 and leaves the
    // array empty.
    EXPECT_EQ(m_seqio.LoadDefaultFormatListOrder(arr, FORMAT_NUCLEOTIDEONLY | FORMAT_AMINOONLY), 0);
    EXPECT_EQ(arr.GetSize(), 0);
}

// A stored list is kept only if it holds exactly the default set for the mask, in any order. Any
// other stored value yields the default order, and the result is still 1.
TEST_F(FormatListsTest, StoredListsAreVerified)
{
    struct Case
    {
        const char* what;
        const char* stored;
        std::vector<int> result;
    } cases[] = {
        {"nothing stored", nullptr, kArrayDefault},
        {"a reordering is kept", "24 18 17 16 15 27 3 5 2", {24, 18, 17, 16, 15, 27, 3, 5, 2}},
        {"one missing", "24 18 17 16 15 27 3 5", kArrayDefault},
        {"one extra", "24 18 17 16 15 27 3 5 2 9", kArrayDefault},
        {"one replaced by a foreign index", "24 18 17 16 15 27 3 5 9", kArrayDefault},
        {"a duplicate in place of one", "24 18 17 16 15 27 3 5 5", kArrayDefault},
        {"two spaces give an empty piece (0)", "24 18 17 16 15 27 3 5  2", kArrayDefault},
        {"trailing space gives an empty last piece", "24 18 17 16 15 27 3 5 2 ", kArrayDefault},
        {"garbage", "x y z", kArrayDefault},
        {"huge numbers", "99999999999999999999 -99999999999999999999", kArrayDefault},
    };
    for (const Case& c : cases)
    {
        // Clears the key so that no case sees the value stored by the one before it.
        m_app.WriteProfileString("Lists", "Merge", nullptr);
        int nResult = 0;
        EXPECT_EQ(Load(c.stored, 0x800, &nResult), c.result) << c.what;
        EXPECT_EQ(nResult, 1) << c.what;
    }

    // A single index yields no piece: the default order, which for a mask
    // that selects one format is the same list.
    EXPECT_EQ(Load("9", 0x800), kArrayDefault);
    // The mask selects only row 23, so the fallback default is {23}. This is the same as the
    // stored value.
    EXPECT_EQ(Load("23", FORMAT_AMINOONLY), (std::vector<int>{23}));
    // The stale value stays in the profile.
    EXPECT_STREQ(m_app.GetProfileString("Lists", "Merge"), "23");

    int nResult = -1;
    // With no matching row the result is 0 and the list is empty, whatever is stored.
    EXPECT_TRUE(Load("3 5", FORMAT_NUCLEOTIDEONLY | FORMAT_AMINOONLY, &nResult).empty());
    EXPECT_EQ(nResult, 0);

    CPtrArray arr;
    // An empty list fails verification. So do 29 copies of index 2, which have the wrong count and
    // duplicate entries.
    EXPECT_EQ(m_seqio.VerifyFormatList(arr, 0x800), 0);
    Fill(arr, std::vector<int>(29, 2));
    EXPECT_EQ(m_seqio.VerifyFormatList(arr, 0x800), 0);
    // Frees the 29 ints the failed verification left in the array.
    Take(arr);
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

// The filter follows the array's order, not the catalogue's. The second argument puts the amino
// extension first, as in GetFilterString.
TEST_F(FormatListsTest, FilterOfAList)
{
    CPtrArray arr;
    Fill(arr, {22, 3, 7});
    EXPECT_EQ(std::string(m_seqio.LoadFilterString(arr, 1)),
              "Strider (*.aa;*.seq)|*.aa;*.seq|FASTA (*.aa;*.nt)|*.aa;*.nt|DNAStar (*.seq)|*.seq||");
    EXPECT_EQ(std::string(m_seqio.LoadFilterString(arr, 0)),
              "Strider (*.seq;*.aa)|*.seq;*.aa|FASTA (*.nt;*.aa)|*.nt;*.aa|DNAStar (*.seq)|*.seq||");
    // An index outside the catalogue is reported, not read past the table.
    arr.Add(new int(28));
    // Index 28 is one past the last row, 27.
    EXPECT_USER_EXCEPTION(m_seqio.LoadFilterString(arr, 0));
    ExpectOneBox("Tesselon.dll Error", "Invalid format index");
    Take(arr);
    // An empty list gives a filter with just the one bar.
    EXPECT_EQ(std::string(m_seqio.LoadFilterString(arr, 0)), "|");
}

// Splits on every single space. A text with no space yields no pieces at all, which is why a
// stored single index is not read back.
TEST_F(FormatListsTest, Tokenizer)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"3 9 2", {"3", "9", "2"}}, {"5", {}}, {"", {}}, {"3  9", {"3", "", "9"}}, {"3 9 ", {"3", "9", ""}},
        {" 4", {"", "4"}},
    };
    for (const Case& c : cases)
    {
        StringTokenizer tokens(c.text);
        std::vector<std::string> pieces;
        // The cap of 10 stops the loop if HasMoreTokens never turns false.
        while (tokens.HasMoreTokens() && pieces.size() < 10)
            pieces.emplace_back(tokens.NextToken());
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    EXPECT_TRUE(m_ui.MessageBoxes().empty());

    // Asked past the end: an internal-error message and an empty piece.
    StringTokenizer tokens("7");
    EXPECT_STREQ(tokens.NextToken(), "");
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].Icon(), static_cast<UINT>(MB_ICONSTOP));
}

// Made names are the prefix "C" for nucleotides or "A" for amino acids, then up to seven name
// characters, a dot and up to three more, with blanks as underscores. For example, "sequence 12"
// gives "C" + "sequenc" + "." + "e_1".
TEST_F(FormatListsTest, IbiFileNames)
{
    struct Make
    {
        const char* name;
        int bAmino;
        const char* file;
    } makes[] = {
        {"sequence 12", 0, "Csequenc.e_1"}, {"abc", 0, "Cabc"}, {"abc", 1, "Aabc"}, {"abcdefg", 0, "Cabcdefg"},
        {"abcdefgh", 1, "Aabcdefg.h"},      {"a b c d e f g h i j k", 0, "Ca_b_c_d._e_"}, {"", 0, "C"},
    };
    for (const Make& m : makes)
    {
        const CString strFile = m_seqio.MakeIBIFileName(m.name, m.bAmino);
        EXPECT_STREQ(strFile, m.file) << m.name;
        // Every made name must verify on its own and after a path in either separator style.
        EXPECT_EQ(m_seqio.VerifyIBIFileName(strFile, m.bAmino), 1) << m.file;
        EXPECT_EQ(m_seqio.VerifyIBIFileName(CString("C:\\data\\out.dir\\") + strFile, m.bAmino), 1) << m.file;
        EXPECT_EQ(m_seqio.VerifyIBIFileName(CString("/tmp/out.dir/") + strFile, m.bAmino), 1) << m.file;
    }

    // The prefix letter may be lower case. A stem over eight characters or an extension over three
    // fails. With bAmino 2 only the "C" prefix is accepted. An empty path, a path ending in a
    // separator, or a bare extension fails.
    struct Verify
    {
        const char* path;
        int bAmino;
        int nResult;
    } verifies[] = {
        {"Cabc.seq", 0, 1},      {"cabc.seq", 0, 1},       {"C:\\x\\Cabc.seq", 0, 1}, {"Xabc.seq", 0, 0},
        {"Cabcdefgh.seq", 0, 0}, {"Cabc.seqs", 0, 0},     {"Aabc.aa", 1, 1},         {"aabc.aa", 1, 1},
        {"Aabc.aa", 0, 0},       {"Cabc.aa", 2, 1},        {"Aabc.aa", 2, 0},         {"Cabcdefg", 0, 1},
        {"Ca.b.c", 0, 1},        {"", 0, 0},               {"dir\\", 0, 0},            {".seq", 0, 0},
    };
    for (const Verify& v : verifies)
        EXPECT_EQ(m_seqio.VerifyIBIFileName(v.path, v.bAmino), v.nResult) << v.path << " " << v.bAmino;
}
