// The SCF reader over in-memory images: layout choice by version, sample
// decoding, peaks, and files that lie about their sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/traces/ScfHandler.h"
#include "conversion/traces/TraceSource.h"
#include "traces/TraceBuilders.h"

namespace
{
// Runs the SCF reader over bytes in memory, with no file and no CSeqio.
int ReadData(const Bytes& file, TRACEDATA2& data)
{
    MemoryTraceSource src(file.data(), file.size());
    return ScfHandler::ReadTraceData(src, &data);
}

// Copies n values, or none for a null pointer, so a missing channel fails the comparison instead
// of crashing.
std::vector<uint16_t> Channel(const uint16_t* p, int n)
{
    return p ? std::vector<uint16_t>(p, p + n) : std::vector<uint16_t>{};
}

TEST(ScfReader, VersionNumbers)
{
    // The four-character version field parses as a number. A leading space and a sign are
    // accepted, trailing junk is ignored, and text with no number gives 0.
    const std::pair<const char*, double> cases[] = {
        {"3.00", 3.0}, {"2.90", 2.9}, {"3.10", 3.1}, {"1.00", 1.0}, {"2.02", 2.02},
        {" 3.0", 3.0}, {"3.0x", 3.0}, {"abcd", 0.0}, {"\0\0\0\0", 0.0}, {"+2.5", 2.5}, {"-1.0", -1.0},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_DOUBLE_EQ(ScfHandler::ParseVersion(field), expected) << field;
}

// One channel decode: the layout and width the data are written in, the sample size the header
// then claims, and the values stored and expected back.
struct DecodeCase
{
    const char* what;
    const char* version;
    bool layout3;        // layout the file is written in
    uint32_t sampleSize; // header's sample size
    bool oneByte;        // width the samples are written in
    std::vector<uint16_t> stored;
    std::vector<uint16_t> expected;
};

class ScfDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(ScfDecoding, AChannel)
{
    const DecodeCase& c = GetParam();
    ScfImage image;
    image.version = c.version;
    image.layout3 = c.layout3;
    // Samples are written at this width. The header field is then overwritten with c.sampleSize,
    // so a case can claim a size the data were not written in.
    image.sampleSize = c.oneByte ? 1 : 2;
    for (int k = 0; k < 4; ++k)
        image.channels[k] = std::vector<uint16_t>(c.stored.size(), 0);
    image.channels[0] = c.stored;
    Bytes file = BuildScf(image);
    PutBE32(file, SCF_SAMPLE_SIZE, c.sampleSize);

    TRACEDATA2 data;
    ASSERT_EQ(ReadData(file, data), 1) << c.what;
    EXPECT_EQ(data.m_nPoints, int(c.expected.size())) << c.what;
    EXPECT_EQ(Channel(data.m_pTraceA, data.m_nPoints), c.expected) << c.what;
}

// Version 3 values are summed twice. {5,0,0,0} first gives 5,5,5,5 and then 5,10,15,20. Sums wrap
// at the sample width: 8-bit {200,100} first gives 200 and 300 mod 256 = 44, then 200, 244; 16-bit
// {65535,2} gives 65535, 1, then 65535, 0. Versions below 3 read interleaved raw values, and
// version 1 reads one byte whatever the header says.
INSTANTIATE_TEST_SUITE_P(
    Samples, ScfDecoding,
    ::testing::Values(
        DecodeCase{"v3 8-bit sums", "3.00", true, 1, true, {5, 0, 0, 0}, {5, 10, 15, 20}},
        DecodeCase{"v3 16-bit sums", "3.00", true, 2, false, {1, 1, 1}, {1, 3, 6}},
        DecodeCase{"v3 8-bit wraps", "3.00", true, 1, true, {200, 100}, {200, 244}},
        DecodeCase{"v3 16-bit wraps", "3.00", true, 2, false, {65535, 2}, {65535, 0}},
        DecodeCase{"v3 any size but 1 is 16-bit", "3.00", true, 4, false, {300, 0}, {300, 600}},
        DecodeCase{"3.10 reads the v3 layout", "3.10", true, 2, false, {1, 1, 1}, {1, 3, 6}},
        DecodeCase{"2.90 reads the v2 layout", "2.90", false, 2, false, {1, 1, 1}, {1, 1, 1}},
        DecodeCase{"v2 16-bit interleaved", "2.00", false, 2, false, {300, 40000, 7}, {300, 40000, 7}},
        DecodeCase{"v2 8-bit interleaved", "2.00", false, 1, true, {255, 0, 128}, {255, 0, 128}},
        DecodeCase{"v1 ignores a sample size of 2", "1.00", false, 2, true, {9, 250, 3}, {9, 250, 3}}));

TEST(ScfReader, ChannelsPeaksAndBases)
{
    for (bool layout3 : {true, false}) {
        ScfImage image;
        image.version = layout3 ? "3.00" : "2.00";
        image.layout3 = layout3;
        // Distinct constant channels; for v3 a lone first difference of v
        // followed by zeros decodes to v, 2v, 3v ...
        const uint16_t first[4] = {11, 22, 33, 44};   // A C G T
        for (int k = 0; k < 4; ++k) {
            image.channels[k] = std::vector<uint16_t>(120, 0);
            image.channels[k][0] = first[k];
            if (!layout3)
                image.channels[k] = std::vector<uint16_t>(120, first[k]);
        }
        image.bases = "ACGTN";
        // Peaks are stored in 32 bits and kept as 16: 70000 reads as 4464 (70000 - 65536), and
        // 65536 reads as 0.
        image.peaks = {3, 70000, 65535, 65536, 119};
        const Bytes file = BuildScf(image);

        TRACEDATA2 data;
        ASSERT_EQ(ReadData(file, data), 1);
        EXPECT_EQ(data.m_pTraceA[0], 11);
        EXPECT_EQ(data.m_pTraceC[0], 22);
        EXPECT_EQ(data.m_pTraceG[0], 33);
        EXPECT_EQ(data.m_pTraceT[0], 44);
        EXPECT_STREQ(data.m_strBases, "ACGTN");
        EXPECT_STREQ(data.m_strCalledBases, "ACGTN");
        const std::vector<uint16_t> peaks{3, 4464, 65535, 0, 119};
        EXPECT_EQ(Channel(data.m_pPeaks, 5), peaks);
        EXPECT_EQ(Channel(data.m_pCalledPeaks, 5), peaks);
        // The two peak arrays are separate allocations holding equal values.
        EXPECT_NE(data.m_pPeaks, data.m_pCalledPeaks);
        // 20 points looked at: v3 grows to 20 x 44, v2 stays 44.
        EXPECT_EQ(data.m_nMaxValue, layout3 ? 20 * 44 : 44);

        MemoryTraceSource src(file.data(), file.size());
        // ReadSequenceText takes the bases from the same bytes on its own.
        EXPECT_STREQ(ScfHandler::ReadSequenceText(src), "ACGTN");
    }
}

TEST(ScfReader, ShortVersion3Data)
{
    ScfImage image;
    image.channels = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    image.bases = "AC";
    image.peaks = {0, 1};
    const Bytes good = BuildScf(image);

    // Samples cut short: 0, and no points to draw.
    Bytes file = good;
    PutBE32(file, SCF_SAMPLES, 1000);
    TRACEDATA2 data;
    EXPECT_EQ(ReadData(file, data), 0);
    EXPECT_EQ(data.m_nPoints, 0);
    EXPECT_EQ(data.m_nMaxValue, 0);

    // Bases cut short: empty strings, the rest still read.
    file = good;
    // Dropping the last byte cuts only the spare area after the letters, yet no bases are kept
    // while both points still are.
    file.resize(file.size() - 1);
    TRACEDATA2 cut;
    EXPECT_EQ(ReadData(file, cut), 1);
    EXPECT_STREQ(cut.m_strBases, "");
    EXPECT_STREQ(cut.m_strCalledBases, "");
    EXPECT_EQ(cut.m_nPoints, 2);
}

TEST(ScfReader, ShortVersion2DataKeepsWhatIsComplete)
{
    ScfImage image;
    image.version = "2.00";
    image.layout3 = false;
    image.channels = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    image.bases = "ACG";
    image.peaks = {0, 1, 2};
    Bytes file = BuildScf(image);
    file.resize(file.size() - 5);                // last base record incomplete
    PutBE32(file, SCF_SAMPLES, 1000);            // more points than stored
    TRACEDATA2 data;
    EXPECT_EQ(ReadData(file, data), 1);
    EXPECT_STREQ(data.m_strBases, "AC");
    // The bases follow the samples, so they read as further (garbage) points;
    // what matters is that the count stays inside the file.
    EXPECT_LE(data.m_nPoints * 8, int(file.size()));
}

// Each case writes a huge value into one header field in either layout. Return values are ignored;
// only the bounds on what comes back are checked.
TEST(ScfReader, HostileHeaderFields)
{
    ScfImage image;
    image.channels = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    image.bases = "AC";
    image.peaks = {0, 1};
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"samples in the billions", SCF_SAMPLES, 0xFFFFFFFF},
        {"bases in the billions", SCF_BASES, 0xFFFFFFFF},
        {"samples past the end", SCF_SAMPLES_OFFSET, 0xFFFFFFF0},
        {"bases past the end", SCF_BASES_OFFSET, 0xFFFFFFF0},
        {"odd sample size", SCF_SAMPLE_SIZE, 0xFFFFFFFF},
    };
    for (const char* version : {"3.00", "2.00"}) {
        for (const Case& c : cases) {
            ScfImage s = image;
            s.version = version;
            s.layout3 = version[0] == '3';
            Bytes file = BuildScf(s);
            // The field is corrupted after building, so the rest of the file stays well formed.
            PutBE32(file, c.at, c.value);
            TRACEDATA2 data;
            ReadData(file, data);
            MemoryTraceSource src(file.data(), file.size());
            ScfHandler::ReadSequenceText(src);
            // Whatever the result, neither the point count nor the base count may exceed the
            // file's byte count.
            EXPECT_LE(int64_t(data.m_nPoints), int64_t(file.size())) << version << " " << c.what;
            EXPECT_LE(data.m_strBases.GetLength(), int(file.size())) << version << " " << c.what;
        }
    }
}

TEST(ScfReader, BuffersTheHostStoredAreNotFreed)
{
    // A host that stored buffers of its own (here on the stack) gets new
    // arrays in every slot; its buffers are neither freed nor written.
    ScfImage image;
    image.channels = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    image.bases = "AC";
    image.peaks = {0, 1};
    const Bytes file = BuildScf(image);
    uint16_t own[6][2] = {{11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}};
    TRACEDATA2 data;
    // Slots in the order G, A, T, C, peaks, called peaks, each set to one row of own.
    uint16_t** slots[6] = {&data.m_pTraceG, &data.m_pTraceA, &data.m_pTraceT,
                           &data.m_pTraceC, &data.m_pPeaks,  &data.m_pCalledPeaks};
    for (int i = 0; i < 6; ++i)
        *slots[i] = own[i];
    ASSERT_EQ(ReadData(file, data), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(*slots[i], own[i]) << i;
        // Row i still holds 11 + i, so nothing was written into it.
        EXPECT_EQ(own[i][0], 11 + i) << i;
    }
    // Channel A stored {1, 2}, and in version 3 the first value decodes to 1.
    EXPECT_EQ(data.m_pTraceA[0], 1);
    EXPECT_EQ(data.m_pCalledPeaks[1], 1);
}

TEST(ScfReader, EveryTruncationIsSafe)
{
    for (bool layout3 : {true, false}) {
        ScfImage image;
        image.version = layout3 ? "3.00" : "2.00";
        image.layout3 = layout3;
        image.channels = {std::vector<uint16_t>(30, 1), std::vector<uint16_t>(30, 2),
                         std::vector<uint16_t>(30, 3), std::vector<uint16_t>(30, 4)};
        image.bases = "ACGTACGTAC";
        image.peaks = std::vector<uint32_t>(10, 5);
        const Bytes good = BuildScf(image);
        // Every prefix length, from empty to whole, is read through both entry points.
        for (size_t n = 0; n <= good.size(); ++n) {
            MemoryTraceSource src(good.data(), n);
            TRACEDATA2 data;
            const int result = ScfHandler::ReadTraceData(src, &data);
            ScfHandler::ReadSequenceText(src);
            // In version 3 the bases sit at the very end, so any cut reaches them: the read must
            // fail or give no bases. Version 2 may keep complete base records, so it gets no such
            // check.
            if (layout3 && n < good.size()) {
                EXPECT_TRUE(result == 0 || data.m_strBases.IsEmpty()) << n;
            }
            // Whenever points are reported, all four channels must exist.
            if (data.m_nPoints > 0) {
                ASSERT_TRUE(data.m_pTraceA && data.m_pTraceC && data.m_pTraceG && data.m_pTraceT);
            }
        }
    }
}
} // namespace
