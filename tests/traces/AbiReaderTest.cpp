// The ABI reader over in-memory images: channel order, run information,
// base calls, and files that lie about their sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversion/traces/AbiHandler.h"
#include "conversion/traces/TraceSource.h"
#include "traces/TraceBuilders.h"

namespace
{
// DATA n holds `count` values n*100, n*100+1, ...; counts differ per number
// so that m_nPoints shows which entry fed the G channel.
std::vector<uint16_t> DataValues(int number)
{
    std::vector<uint16_t> v(100 + 10 * (number - 8));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint16_t(number * 100 + i);
    return v;
}

AbiBuilder TypicalAbi(const char* fwo = "GATC")
{
    AbiBuilder b;
    b.Chars("PBAS", 1, "ACGTNACGTN");
    b.Chars("PBAS", 2, "acgtnacgtn");
    if (fwo)
        b.Inline("FWO_", 1, 2, 1, 4, Bytes(fwo, fwo + 4));
    for (int n = 9; n <= 12; ++n)
        b.Shorts("DATA", n, DataValues(n));
    b.Shorts("PLOC", 1, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95});
    b.Shorts("PLOC", 2, {6, 16, 26, 36, 46, 56, 66, 76, 86, 96});
    return b;
}

int ReadData(const Bytes& file, TRACEDATA2& data)
{
    MemoryTraceSource src(file.data(), file.size());
    return AbiHandler::ReadTraceData(src, &data);
}

struct OrderCase
{
    const char* fwo;    // null: no FWO_ entry
    int g, a, t, c;     // DATA number of each channel, 0 for none
};

class AbiChannelOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(AbiChannelOrder, DataEntriesFollowTheDyeOrder)
{
    const OrderCase& k = GetParam();
    TRACEDATA2 data;
    ASSERT_EQ(ReadData(TypicalAbi(k.fwo).Build(), data), 1);
    const std::pair<uint16_t*, int> channels[4] = {
        {data.m_pTraceG, k.g}, {data.m_pTraceA, k.a}, {data.m_pTraceT, k.t}, {data.m_pTraceC, k.c}};
    for (const auto& [pTrace, number] : channels) {
        if (number == 0) {
            EXPECT_EQ(pTrace, nullptr);
            continue;
        }
        ASSERT_NE(pTrace, nullptr) << number;
        EXPECT_EQ(pTrace[0], number * 100);
        EXPECT_EQ(pTrace[7], number * 100 + 7);
    }
    EXPECT_EQ(data.m_nPoints, k.g ? int(DataValues(k.g).size()) : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fwo, AbiChannelOrder,
    ::testing::Values(OrderCase{"GATC", 9, 10, 11, 12}, OrderCase{"ACGT", 11, 9, 12, 10},
                      OrderCase{"TCAG", 12, 11, 9, 10},
                      OrderCase{nullptr, 9, 10, 11, 12},   // no FWO_: the usual GATC
                      OrderCase{"GATN", 9, 10, 11, 0}));   // C not named: no C channel

TEST(AbiReader, ShorterChannelsAreHeldToThePointCount)
{
    // With FWO_ ACGT, G is DATA 11 (130 values) while A is DATA 9 (110).
    TRACEDATA2 data;
    ReadData(TypicalAbi("ACGT").Build(), data);
    ASSERT_EQ(data.m_nPoints, 130);
    EXPECT_EQ(data.m_pTraceA[109], 9 * 100 + 109);
    EXPECT_EQ(data.m_pTraceA[129], 0);     // padding, inside the array
    EXPECT_EQ(data.m_nMaxValue, 12 * 100 + 29);   // T (DATA 12) over points 0..29
}

TEST(AbiReader, ReusedRecordStaysConsistent)
{
    // A second read stores new arrays and frees none it finds: the arrays of
    // the first read stay the host's, which may go on using them (here it
    // keeps A, T and C and frees them itself). A slot the file does not fill
    // keeps its array: here G, and with it the point count.
    TRACEDATA2 data;
    ReadData(TypicalAbi().Build(), data);
    ASSERT_EQ(data.m_nPoints, 110);
    const uint16_t* pOldG = data.m_pTraceG;
    const std::unique_ptr<uint16_t[]> oldA(data.m_pTraceA), oldT(data.m_pTraceT), oldC(data.m_pTraceC);

    AbiBuilder small;
    small.Inline("FWO_", 1, 2, 1, 4, {'N', 'A', 'T', 'C'});
    small.Shorts("DATA", 10, {7, 7, 7});
    small.Shorts("DATA", 11, {8});
    small.Shorts("DATA", 12, {9, 9});
    ReadData(small.Build(), data);
    EXPECT_EQ(data.m_pTraceG, pOldG);
    EXPECT_NE(data.m_pTraceA, oldA.get());
    EXPECT_EQ(oldA[109], 10 * 100 + 109);    // still the host's, untouched
    EXPECT_EQ(oldC[119], 12 * 100 + 119);
    EXPECT_EQ(data.m_nPoints, 110);
    EXPECT_EQ(data.m_pTraceA[2], 7);
    EXPECT_EQ(data.m_pTraceA[109], 0);
    EXPECT_EQ(data.m_nMaxValue, 9 * 100 + 9);   // old G over points 0..9
    EXPECT_STREQ(data.m_strBases, "");
}

TEST(AbiReader, MissingChannelLeavesMaximumAtZero)
{
    TRACEDATA2 data;
    ReadData(TypicalAbi("GATN").Build(), data);
    EXPECT_EQ(data.m_pTraceC, nullptr);
    EXPECT_EQ(data.m_nMaxValue, 0);
}

TEST(AbiReader, BasesAndPeaksComeFromTheirNumberedEntries)
{
    AbiBuilder b;
    b.Chars("PBAS", 2, "cc");        // listed first
    b.Chars("PBAS", 1, "GGG");
    b.Shorts("PLOC", 1, {1});        // shorter than its base string
    const Bytes file = b.Build();

    MemoryTraceSource src(file.data(), file.size());
    EXPECT_STREQ(AbiHandler::ReadSequenceText(src), "cc");
    TRACEDATA2 data;
    AbiHandler::ReadTraceData(src, &data);
    EXPECT_STREQ(data.m_strBases, "GGG");
    EXPECT_STREQ(data.m_strCalledBases, "cc");
    ASSERT_NE(data.m_pPeaks, nullptr);
    EXPECT_EQ(data.m_pPeaks[0], 1);
    EXPECT_EQ(data.m_pPeaks[2], 0);          // one value per base at least
    EXPECT_EQ(data.m_pCalledPeaks, nullptr); // no PLOC 2
}

TEST(AbiReader, MissingOrShortBaseCalls)
{
    AbiBuilder b;
    b.Chars("PBAS", 2, "ACGT").count = 2;   // element count below the data size
    b.Chars("PBAS", 7, std::string("AC\0GT", 5));
    TRACEDATA2 data;
    data.m_strBases = "stale";
    ReadData(b.Build(), data);
    EXPECT_STREQ(data.m_strBases, "");       // no PBAS 1
    EXPECT_STREQ(data.m_strCalledBases, "AC");

    AbiBuilder z;
    z.Chars("PBAS", 1, std::string("AC\0GT", 5));
    const Bytes file = z.Build();
    MemoryTraceSource src(file.data(), file.size());
    EXPECT_STREQ(AbiHandler::ReadSequenceText(src), "AC");
}

TEST(AbiReader, ShortDataLiesInsideTheOffsetField)
{
    AbiBuilder b;
    b.Chars("PBAS", 1, "ACG");              // 3 bytes: stored inline
    b.Shorts("PLOC", 1, {300, 400});        // 4 bytes: inline too
    b.PString("SMPL", 1, "ab");             // length byte + 2
    const Bytes file = b.Build();
    MemoryTraceSource src(file.data(), file.size());
    EXPECT_STREQ(AbiHandler::ReadSequenceText(src), "ACG");
    TRACEDATA2 data;
    AbiHandler::ReadTraceData(src, &data);
    EXPECT_STREQ(data.m_strBases, "ACG");
    EXPECT_EQ(data.m_pPeaks[0], 300);
    EXPECT_EQ(data.m_pPeaks[1], 400);
    _TRACEINF info;
    AbiHandler::ReadTraceInfo(src, &info);
    EXPECT_STREQ(info.m_strSample, "ab");
}

TEST(AbiReader, RunInformationDecoding)
{
    AbiBuilder b;
    b.Inline("FWO_", 1, 2, 1, 4, {'G', 'A', 'T', 'C'});
    b.Inline("RUND", 1, 10, 4, 1, {0x07, 0xCF, 0x0C, 0x1F});
    b.Inline("LANE", 1, 4, 2, 1, {0x00, 0x05, 0x00, 0x00});
    b.Inline("MODL", 1, 2, 1, 4, {'3', '7', '7', 0});
    b.Inline("SPAC", 1, 7, 4, 1, {0x41, 0x48, 0x00, 0x00});      // 12.5f
    b.Add("S/N%", 1, 4, 2, 4, BE16Values({120, 85, 60, 143}));
    b.Shorts("DATA", 9, std::vector<uint16_t>(11500, 1));
    b.PString("SMPL", 1, "Clone7");
    b.PString("CMNT", 1, "  spaced");
    b.PString("SVER", 2, "KB 1.4.0");
    b.PString("SPAC", 2, "KB.bcp");
    b.PString("PDMF", 1, "KB_3730_POP7_BDTv3.mob");
    b.PString("MTXF", 1, "matrix");
    const Bytes file = b.Build();

    MemoryTraceSource src(file.data(), file.size());
    _TRACEINF info;
    ASSERT_EQ(AbiHandler::ReadTraceInfo(src, &info), 1);
    EXPECT_STREQ(info.m_strRunDate, "12/31/1999");
    EXPECT_STREQ(info.m_strLane, "5");
    EXPECT_STREQ(info.m_strMachine, "377");
    EXPECT_STREQ(info.m_strPeakSpacing, "12.500000");
    EXPECT_STREQ(info.m_strSignal, "G:120 A:85 T:60 C:143");
    EXPECT_STREQ(info.m_strDataRange, "1 to 11500");
    EXPECT_STREQ(info.m_strSample, "Clone7");
    EXPECT_STREQ(info.m_strComment, "spaced");
    EXPECT_STREQ(info.m_strCallerVersion, "KB 1.4.0");
    EXPECT_STREQ(info.m_strBaseCaller, "KB.bcp");
    EXPECT_STREQ(info.m_strMobilityFile, "KB_3730_POP7_BDTv3.mob");
    EXPECT_STREQ(info.m_strMatrixFile, "matrix");
}

TEST(AbiReader, RunInformationVariants)
{
    struct Case
    {
        const char* what;
        Bytes lane;
        Bytes modl;
        const char* fwo;
        const char* lane_text;
        const char* machine;
        const char* signal;
    };
    const Case cases[] = {
        {"lane above 255 keeps its high byte", {0x01, 0x2C, 0, 0}, {'3', '1', '0', ' '}, "ACGT", "300", "310 ", "A:1 C:2 G:3 T:4"},
        {"model without a zero", {0, 96, 0, 0}, {'3', '7', '3', '0'}, nullptr, "96", "3730", "G:1 A:2 T:3 C:4"},
    };
    for (const Case& c : cases) {
        AbiBuilder b;
        if (c.fwo)
            b.Inline("FWO_", 1, 2, 1, 4, Bytes(c.fwo, c.fwo + 4));
        b.Inline("LANE", 1, 4, 2, 1, c.lane);
        b.Inline("MODL", 1, 2, 1, 4, c.modl);
        b.Add("S/N%", 1, 4, 2, 4, BE16Values({1, 2, 3, 4}));
        const Bytes file = b.Build();
        MemoryTraceSource src(file.data(), file.size());
        _TRACEINF info;
        info.m_strRunDate = "kept";
        info.m_strSample = "emptied";
        AbiHandler::ReadTraceInfo(src, &info);
        EXPECT_STREQ(info.m_strLane, c.lane_text) << c.what;
        EXPECT_STREQ(info.m_strMachine, c.machine) << c.what;
        EXPECT_STREQ(info.m_strSignal, c.signal) << c.what;
        EXPECT_STREQ(info.m_strRunDate, "kept") << c.what;      // no RUND
        EXPECT_STREQ(info.m_strSample, "") << c.what;           // no SMPL
    }
}

TEST(AbiReader, NameCleaning)
{
    const std::pair<const char*, const char*> cases[] = {
        {"clone.1.rev", "clone_1.rev"}, {"clone.1", "clone.1"}, {"clone", "clone"},
        {"a\x95" "b\x95" "c", "a_b\x95" "c"}, {".hidden.x", ".hidden.x"}, {"a..b", "a_.b"},
        {".a.b.c", "_a.b.c"}, {"", ""},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_STREQ(AbiHandler::CleanName(title), expected) << title;
}

// Hostile files: each case corrupts one field of a valid image. None may
// crash or allocate beyond the file; what is still sound must still be read.
TEST(AbiReader, HostileFieldsStayInsideTheFile)
{
    AbiBuilder base = TypicalAbi();
    const Bytes good = base.Build();
    const size_t dataEntry = base.EntryOffset(3);    // DATA 9 (G)
    const size_t pbasEntry = base.EntryOffset(0);    // PBAS 1
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"directory count in the billions", 18, 0x7FFFFFFF},
        {"negative directory count", 18, 0x80000000},
        {"directory past the end", 26, 0xFFFFFFF0},
        {"directory inside the last bytes", 26, uint32_t(good.size() - 10)},
        {"channel count in the billions", dataEntry + 12, 2000000000},
        {"negative channel count", dataEntry + 12, 0xFFFFFFFF},
        {"channel data past the end", dataEntry + 20, 0xFFFFFF00},
        {"channel data size in the billions", dataEntry + 16, 0x7FFFFFFF},
        {"base count in the billions", pbasEntry + 12, 0x7FFFFFFF},
        {"base data past the end", pbasEntry + 20, uint32_t(good.size() - 3)},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        PutBE32(file, c.at, c.value);
        MemoryTraceSource src(file.data(), file.size());
        TRACEDATA2 data;
        _TRACEINF info;
        EXPECT_EQ(AbiHandler::ReadTraceData(src, &data), 1) << c.what;
        EXPECT_EQ(AbiHandler::ReadTraceInfo(src, &info), 1) << c.what;
        AbiHandler::ReadSequenceText(src);
        EXPECT_LE(int64_t(data.m_nPoints), int64_t(file.size())) << c.what;
        EXPECT_LE(data.m_strBases.GetLength(), int(file.size())) << c.what;
    }

    // The billion-entry directory is still read up to the file's end.
    Bytes file = good;
    PutBE32(file, 18, 0x7FFFFFFF);
    TRACEDATA2 data;
    ReadData(file, data);
    EXPECT_STREQ(data.m_strBases, "ACGTNACGTN");
    EXPECT_EQ(data.m_nPoints, 110);
}

TEST(AbiReader, EveryTruncationIsSafe)
{
    AbiBuilder b = TypicalAbi();
    b.PString("SMPL", 1, "sample");
    b.Add("S/N%", 1, 4, 2, 4, BE16Values({1, 2, 3, 4}));
    const Bytes good = b.Build();
    for (size_t n = 0; n <= good.size(); n += (n < 200 || n + 200 > good.size()) ? 1 : 7) {
        MemoryTraceSource src(good.data(), n);
        TRACEDATA2 data;
        _TRACEINF info;
        AbiHandler::ReadTraceData(src, &data);
        AbiHandler::ReadTraceInfo(src, &info);
        AbiHandler::ReadSequenceText(src);
        if (data.m_pTraceG && data.m_pTraceA && data.m_pTraceT && data.m_pTraceC) {
            for (int i = 0; i < data.m_nPoints; ++i) {   // every channel reaches m_nPoints
                ASSERT_LT(data.m_pTraceA[i] + data.m_pTraceT[i] + data.m_pTraceC[i], 1 << 20);
            }
        }
    }
}
} // namespace
