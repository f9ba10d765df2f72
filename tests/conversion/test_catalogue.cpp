// The format catalogue, its queries with the index check, and the error texts.
#include "ConversionTest.h"

#include "conversion/Seqio.h"

namespace
{
// One expected catalogue entry: display name, extensions for protein and nucleotide files, and the
// flag mask.
struct Row
{
    const char* name;
    const char* protein;
    const char* nucleotide;
    unsigned flags;
};

// Indexed by format number; rows 7 and 26 share the name DNAStar and differ only in flags.
const Row s_rows[SEQIO_FORMAT_COUNT] = {
    {"ABI", "abi", "abi", 0x11D1},
    {"ASN", "asn", "asn", 0x1080},
    {"Clustal", "aln", "aln", 0x08AF},
    {"FASTA", "aa", "nt", 0x1887},
    {"FASTA (Sequin)", "nt", "nt", 0x1102},
    {"DCSE", "dcs", "dcs", 0x0885},
    {"DNASIS", "seq", "seq", 0x1183},
    {"DNAStar", "seq", "seq", 0x1083},
    {"EMBL", "emb", "emb", 0x1085},
    {"GenBank", "gb", "gb", 0x1087},
    {"GCG", "gcg", "gcg", 0x1080},
    {"GCG9", "rsf", "rsf", 0x0400},
    {"GDE", "gde", "gde", 0x0085},
    {"IBI/Pustell", "aa", "seq", 0x1082},
    {"IntelliGenetics", "ig", "ig", 0x1084},
    {"Macaw", "mcw", "mcw", 0x1885},
    {"MSF", "msf", "msf", 0x08AF},
    {"Nexus/PAUP", "pau", "pau", 0x08AF},
    {"PHYLIP Interleaved", "phy", "phy", 0x08AF},
    {"PHYLIP Sequential", "phy", "phy", 0x0000},
    {"PIR/NBRF", "pir", "pir", 0x1085},
    {"SCF", "scf", "scf", 0x11D1},
    {"Strider", "aa", "seq", 0x1085},
    {"Swiss-Prot", "emb", "emb", 0x1285},
    {"TreeCon", "seq", "seq", 0x09AF},
    {"Strider Binary", "str", "str", 0x1181},
    {"DNAStar", "seq", "seq", 0x1181},
    {"FASTA (Strict)", "aa", "nt", 0x1886},
};

// Each test gets a fresh CSeqio beside the fixture's recording back end.
class CatalogueTest : public ConversionTest
{
protected:
    CSeqio m_seqio;
};
} // namespace

TEST_F(CatalogueTest, EveryRowAnswersItsNameExtensionsAndFlags)
{
    // Count and maximum agree at 28, so valid indexes run from 0 to 27.
    ASSERT_EQ(m_seqio.GetFormatCount(), 28);
    ASSERT_EQ(m_seqio.GetMaxFormat(), 28);
    for (int i = 0; i < SEQIO_FORMAT_COUNT; i++)
    {
        SCOPED_TRACE(i);
        const Row& row = s_rows[i];
        EXPECT_STREQ(m_seqio.GetFormatName(i), row.name);
        EXPECT_STREQ(m_seqio.GetFormatExt(i, 1), row.protein);
        EXPECT_STREQ(m_seqio.GetFormatExt(i, 0), row.nucleotide);

        // Zeroed first so a field the call leaves unset cannot pass by chance.
        _formatInfo info{};
        EXPECT_EQ(m_seqio.GetFormatInfo(i, &info), 1);
        EXPECT_STREQ(info.m_lpszName, row.name);
        EXPECT_STREQ(info.m_lpszProteinExt, row.protein);
        EXPECT_STREQ(info.m_lpszNucleotideExt, row.nucleotide);
        // m_nId repeats the row's own index.
        EXPECT_EQ(info.m_nId, i);
        EXPECT_EQ(info.m_nFlags, row.flags);

        // The masked queries answer the bit itself, the two yes/no ones 1 or 0.
        EXPECT_EQ(m_seqio.IsRead(i), static_cast<int>(row.flags & FORMAT_READ));
        EXPECT_EQ(m_seqio.IsWrite(i), static_cast<int>(row.flags & FORMAT_WRITE));
        EXPECT_EQ(m_seqio.IsInterleaved(i), static_cast<int>(row.flags & FORMAT_INTERLEAVED));
        EXPECT_EQ(m_seqio.IsTraceData(i), static_cast<int>(row.flags & FORMAT_TRACEDATA));
        EXPECT_EQ(m_seqio.IsSameSize(i), static_cast<int>(row.flags & FORMAT_SAMESIZE));
        EXPECT_EQ(m_seqio.IsBinary(i), static_cast<int>(row.flags & FORMAT_BINARY));
        EXPECT_EQ(m_seqio.IsRecognized(i), static_cast<int>(row.flags & FORMAT_RECOGNIZED));
        EXPECT_EQ(m_seqio.IsNucleotideOnly(i), static_cast<int>(row.flags & FORMAT_NUCLEOTIDEONLY));
        EXPECT_EQ(m_seqio.IsAminoOnly(i), static_cast<int>(row.flags & FORMAT_AMINOONLY));
        EXPECT_EQ(m_seqio.IsArray(i), static_cast<int>(row.flags & FORMAT_ARRAY));
        EXPECT_EQ(m_seqio.IsSingleSeq(i), (row.flags & FORMAT_SINGLESEQ) ? 1 : 0);
        EXPECT_EQ(m_seqio.IsDefined(i), (row.flags & FORMAT_UNDEFINED) ? 0 : 1);
    }
    // Valid indexes never show a message box.
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(CatalogueTest, NotableRows)
{
    // -1 answers "Unknown" without a box, while -2 is fatal below.
    EXPECT_STREQ(m_seqio.GetFormatName(-1), "Unknown");
    // Row 27 can be written but not read, and row 13 cannot be read either.
    EXPECT_EQ(m_seqio.IsRead(27), 0);
    EXPECT_NE(m_seqio.IsWrite(27), 0);
    EXPECT_EQ(m_seqio.IsRead(13), 0);
    EXPECT_EQ(m_seqio.IsDefined(11), 0);
    EXPECT_EQ(m_seqio.IsDefined(19), 1);   // no bits at all, still defined
    EXPECT_EQ(m_seqio.IsSingleSeq(3), 1);
    // Row 3's flags 0x1887 include 0x800, and IsArray returns that bit, not 1.
    EXPECT_EQ(m_seqio.IsArray(3), 0x800);
    EXPECT_EQ(m_seqio.IsBinary(25), 0);     // Strider Binary carries no binary bit
    EXPECT_STREQ(m_seqio.GetVersionString(), "1.3");
    // A fresh object has no current format (-1) and no file name.
    EXPECT_EQ(m_seqio.GetFormat(), -1);
    EXPECT_EQ(m_seqio.GetFileName(), "");
}

TEST_F(CatalogueTest, IndexOutsideTheCatalogueIsFatal)
{
    struct Case
    {
        const char* what;
        std::function<void(CSeqio&)> call;
    };
    // Covers each query family past either end of the range, and the members that act on the
    // current format.
    const Case cases[] = {
        {"GetFormatName(28)", [](CSeqio& s) { s.GetFormatName(28); }},
        {"GetFormatName(-2)", [](CSeqio& s) { s.GetFormatName(-2); }},
        {"GetFormatExt(-1)", [](CSeqio& s) { s.GetFormatExt(-1, 0); }},
        {"GetFormatInfo(28)", [](CSeqio& s) { _formatInfo i{}; s.GetFormatInfo(28, &i); }},
        {"IsRead(-1)", [](CSeqio& s) { s.IsRead(-1); }},
        {"IsSingleSeq(100)", [](CSeqio& s) { s.IsSingleSeq(100); }},
        {"IsDefined(28)", [](CSeqio& s) { s.IsDefined(28); }},
        // The forwarding members check the current format, -1 on a fresh object.
        {"GetSeqArray fresh", [](CSeqio& s) { CPtrArray a; s.GetSeqArray(&a); }},
        {"PutSeqArray fresh", [](CSeqio& s) { CPtrArray a; s.PutSeqArray(&a); }},
        {"GetTraceData fresh", [](CSeqio& s) { s.GetTraceData(nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears earlier boxes so ExpectOneBox sees only the one this call raised.
        m_ui.ClearRecords();
        // Each bad index shows one OK box with a stop icon (ExpectOneBox's default) and then
        // throws CUserException.
        EXPECT_USER_EXCEPTION(c.call(m_seqio));
        ExpectOneBox("Tesselon.dll Error", "Invalid format index");
    }
}

TEST_F(CatalogueTest, ErrorTexts)
{
    const char* const texts[] = {
        "No error", "Error opening file", "Error reading file", "Cannot read format", "Invalid format index",
        "Memory error", "This feature is not implemented for this format", "Sequence index out of range",
    };
    for (int i = 0; i < 8; i++)
        EXPECT_STREQ(m_seqio.TranslateError(i), texts[i]) << i;
    // Codes outside 0 to 7, on either side, get a fixed fallback text.
    EXPECT_STREQ(m_seqio.TranslateError(8), "Invalid error code");
    EXPECT_STREQ(m_seqio.TranslateError(-1), "Invalid error code");

    m_seqio.Fatal(0);   // returns, shows nothing
    EXPECT_TRUE(m_ui.MessageBoxes().empty());

    // Codes 1 to 7 each show their own text in a box and then throw.
    for (int i = 1; i < 8; i++)
    {
        m_ui.ClearRecords();
        EXPECT_USER_EXCEPTION(m_seqio.Fatal(i));
        ExpectOneBox("Tesselon.dll Error", texts[i]);
    }
    m_ui.ClearRecords();
    // Fatal's fallback text for an unknown code differs from TranslateError's "Invalid error
    // code".
    EXPECT_USER_EXCEPTION(m_seqio.Fatal(8));
    ExpectOneBox("Tesselon.dll Error", "Unkown error");
}
