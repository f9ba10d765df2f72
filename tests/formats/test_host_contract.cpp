// The readers' contract with the host: a reader appends its records to the
// host's array and fills and finishes only those. A record the host already
// had in the array stays exactly as it was, and the appended records are the
// ones the same file gives in an empty array. Run over every readable format.
#include "tests/formats/AlignTestUtil.h"

#include <memory>
#include <set>

#include "conversion/Seqio.h"
#include "tests/traces/TraceBuilders.h"

using namespace aligntest;

using HostContract = AlignFixture;

namespace
{
struct ContractCase
{
    int nFormat;
    std::string bytes;      // the file, or empty to use dataFile
    const char* dataFile;   // under tests/data
};

std::string FromBytes(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

std::string SmallAbi()
{
    AbiBuilder abi;
    abi.Chars("PBAS", 1, "ACG-T");
    return FromBytes(abi.Build());
}

std::string SmallScf()
{
    ScfImage image;
    image.channels = {{1, 2}, {2, 3}, {3, 4}, {4, 5}};
    image.bases = "A-";
    image.peaks = {0, 1};
    return FromBytes(BuildScf(image));
}

std::vector<ContractCase> Cases()
{
    return {
        {0, SmallAbi(), nullptr},
        {2, "CLUSTAL W\n\nseq1            ACGT\nseq2            AC-T\n", nullptr},
        {3, ">a one\nACGT\n>b\nMKVL\n", nullptr},
        {5, "", "dcse/small.dcs"},
        {6, "", "dnasis/small.seq"},
        {7, "LOCUS GB:ABC123 x\nDEFINITION  d\n^^\nACGT\n", nullptr},
        {8, "ID   X1 standard; DNA\nSQ\n acgt\n//\nID   X2; SV 1\nSQ\nGG\n//\n", nullptr},
        {9, "LOCUS       G1                 4 bp\nVERSION     G1.1  GI:77\nORIGIN\n 1 acgt\n//\n"
            "LOCUS       G2                 2 bp\nORIGIN\n 1 tt\n//\n", nullptr},
        {12, "", "gde/two.gde"},
        {15, "", "macaw/three.mcw"},
        {16, "x.msf  MSF: 4  Type: N  Check: 1 ..\n\n Name: seq1  Len: 4\n Name: seq2  Len: 4\n\n//\n\n"
             "   seq1 ACGT\n   seq2 TT..\n", nullptr},
        {17, "#NEXUS\nbegin data;\ndimensions ntax=2 nchar=4;\nformat datatype=dna interleave;\nmatrix\n"
             "seq1 ACGT\nseq2 TTTT\n;\nend;\n", nullptr},
        {17, "#NEXUS\nbegin taxa;\ndimensions ntax=2;\ntaxlabels\n'a b'\ns2\n;\nend;\n"
             "begin characters;\ndimensions nchar=4;\nformat datatype=dna;\nmatrix\n'a b'\nACGT\ns2\nTTTT\n;\n", nullptr},
        {18, "2 4\nseq1      ACGT\nseq2      AC-T\n", nullptr},
        {20, ">P1;A\nd\nMKVL*\nC;Species: none\n>DL;B\n\nACGT\n", nullptr},
        {21, SmallScf(), nullptr},
        {22, "", "strider/two.strider"},
        {23, "ID   TEST_HUMAN  STANDARD;  PRT;  5 AA.\nSQ   SEQUENCE\n     MKVLE\n//\n", nullptr},
        {24, "4\na\nA..C\nb\nTTTT\n", nullptr},
        {25, "", "strider_binary/small.str"},
        {26, ">a\nACGT\n>b\nTT\n", nullptr},
    };
}

// Reads the case's file with the format's handler (as CSeqio would after
// recognising it) into the given array; answers the reader's result.
int ReadCase(const ContractCase& c, CPtrArray& arr)
{
    const std::string path = c.bytes.empty() ? std::string(TESSELON_TEST_DATA) + "/" + c.dataFile
                                             : WriteBytes("contract.in", c.bytes);
    CSeqio seqio;
    HVStdioFile* pFile = new HVStdioFile(path.c_str(), CFile::modeRead);
    seqio.SelectMode(pFile);
    std::unique_ptr<FormatHandler> handler(CreateFormatHandler(c.nFormat, pFile, path.c_str()));
    if (!handler)
    {
        delete pFile;
        return -1;
    }
    return handler->GetSeqArray(&arr);
}

void ExpectSameRecord(const CSequence& a, const CSequence& b, const std::string& what)
{
    EXPECT_EQ(Str(a.m_strName), Str(b.m_strName)) << what;
    EXPECT_EQ(Str(a.m_strSequence), Str(b.m_strSequence)) << what;
    EXPECT_EQ(Str(a.m_strDescription), Str(b.m_strDescription)) << what;
    EXPECT_EQ(Str(a.m_strAccession), Str(b.m_strAccession)) << what;
    EXPECT_EQ(a.m_nLength, b.m_nLength) << what;
    EXPECT_EQ(a.m_nType, b.m_nType) << what;
    EXPECT_EQ(a.m_nFlags, b.m_nFlags) << what;
    EXPECT_EQ(a.m_pGenInfo == nullptr, b.m_pGenInfo == nullptr) << what;
    if (a.m_pGenInfo != nullptr && b.m_pGenInfo != nullptr)
    {
        EXPECT_EQ(*a.m_pGenInfo, *b.m_pGenInfo) << what;
    }
}
} // namespace

TEST_F(HostContract, EveryReaderLeavesTheHostsRecordsAlone)
{
    const std::vector<ContractCase> cases = Cases();

    // Every readable format is in the table.
    CSeqio seqio;
    std::set<int> setReadable, setCovered;
    for (int i = 0; i < SEQIO_FORMAT_COUNT; ++i)
        if (seqio.IsRead(i))
            setReadable.insert(i);
    for (const ContractCase& c : cases)
        setCovered.insert(c.nFormat);
    EXPECT_EQ(setCovered, setReadable);

    for (const ContractCase& c : cases)
    {
        const std::string what = "format " + std::to_string(c.nFormat);
        Records fresh;
        const int nFresh = ReadCase(c, fresh.arr);
        ASSERT_GE(nFresh, 1) << what;
        ASSERT_EQ(fresh.Size(), nFresh) << what;

        // A host record with every field set, unclean text and a GenInfo
        // block, which no finishing pass may touch.
        Records host;
        CSequence& own = host.Add("host name", "hst text 123 ACGT", "host description", SEQTYPE_PROTEIN);
        own.m_strAccession = "H1";
        own.m_nLength = 99;
        own.m_nFlags = 0x4001;
        own.m_pGenInfo = new int(4242);
        const int* pGenInfo = own.m_pGenInfo;
        const CSequence copy(own);

        const int nResult = ReadCase(c, host.arr);
        ASSERT_EQ(host.Size(), 1 + nFresh) << what;
        // GenBank answers the records in the array after reading; the others
        // answer how many they appended.
        EXPECT_EQ(nResult, c.nFormat == 9 ? 1 + nFresh : nFresh) << what;
        ASSERT_EQ(&host[0], &own) << what;
        EXPECT_EQ(host[0].m_pGenInfo, pGenInfo) << what;
        EXPECT_EQ(*host[0].m_pGenInfo, 4242) << what;
        EXPECT_EQ(Str(host[0].m_strName), Str(copy.m_strName)) << what;
        EXPECT_EQ(Str(host[0].m_strSequence), Str(copy.m_strSequence)) << what;
        EXPECT_EQ(Str(host[0].m_strDescription), Str(copy.m_strDescription)) << what;
        EXPECT_EQ(Str(host[0].m_strAccession), Str(copy.m_strAccession)) << what;
        EXPECT_EQ(host[0].m_nLength, 99) << what;
        EXPECT_EQ(host[0].m_nType, SEQTYPE_PROTEIN) << what;
        EXPECT_EQ(host[0].m_nFlags, 0x4001) << what;

        for (int i = 0; i < nFresh; ++i)
            ExpectSameRecord(host[1 + i], fresh[i], what + " record " + std::to_string(i));
    }
}
