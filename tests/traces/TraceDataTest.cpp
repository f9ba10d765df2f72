// The trace record: the maximum-value rule and ownership of the arrays.
#include <gtest/gtest.h>

#include <vector>

#include "conversion/traces/TraceData.h"

namespace
{
// The returned array belongs to the caller, here a TRACEDATA2; a negative n gives a zero-length
// array and the loop writes nothing.
uint16_t* Filled(int n, uint16_t value)
{
    uint16_t* p = new uint16_t[n > 0 ? n : 0];
    for (int i = 0; i < n; ++i)
        p[i] = value;
    return p;
}

// Every channel is filled with 10, then spike is put at index at of one channel, and expected is
// the m_nMaxValue required.
struct MaxCase
{
    const char* what;
    int points;
    int channel;     // 0 G, 1 A, 2 T, 3 C
    int at;
    uint16_t spike;
    int expected;
};

class MaxValue : public ::testing::TestWithParam<MaxCase>
{
};

// The cases pin down the rule: points 0 to points - 101 are scanned. With 101 points only point 0
// counts, and with 100 or fewer the maximum is 0. With 300 points, index 199 counts and 250 does
// not.
TEST_P(MaxValue, ScansAllChannelsButTheLastHundredPoints)
{
    const MaxCase& c = GetParam();
    TRACEDATA2 data;
    data.m_nPoints = c.points;
    // Pointers to the record's own fields, so the arrays from Filled belong to the record and are
    // freed by it.
    uint16_t** channels[4] = {&data.m_pTraceG, &data.m_pTraceA, &data.m_pTraceT, &data.m_pTraceC};
    for (auto* slot : channels)
        *slot = Filled(c.points, 10);
    (*channels[c.channel])[c.at] = c.spike;
    data.ComputeMaxValue();
    EXPECT_EQ(data.m_nMaxValue, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rule, MaxValue,
    ::testing::Values(MaxCase{"exactly 100 points", 100, 0, 0, 5000, 0},
                      MaxCase{"fewer than 100 points", 40, 1, 3, 5000, 0},
                      MaxCase{"101 points: point 0 counts", 101, 2, 0, 5000, 5000},
                      MaxCase{"101 points: point 1 is in the tail", 101, 2, 1, 5000, 10},
                      MaxCase{"65535 in the last 100 points", 300, 3, 250, 65535, 10},
                      MaxCase{"last point looked at", 300, 3, 199, 65535, 65535},
                      MaxCase{"C channel counts", 1000, 3, 500, 777, 777},
                      MaxCase{"unsigned values", 1000, 1, 0, 40000, 40000}));

TEST(TraceData, MissingChannelIsNotScanned)
{
    TRACEDATA2 data;
    data.m_nPoints = 500;
    data.m_pTraceG = Filled(500, 9);
    data.m_pTraceA = Filled(500, 9);
    data.m_pTraceT = Filled(500, 9);
    // The preset 123 is replaced by 0 because the C channel pointer is null.
    data.m_nMaxValue = 123;
    data.ComputeMaxValue();
    EXPECT_EQ(data.m_nMaxValue, 0);
}

TEST(TraceData, MoveHandsOverTheArraysOnce)
{
    TRACEDATA2 a;
    a.m_nPoints = 3;
    a.m_pTraceG = Filled(3, 1);
    a.m_pPeaks = Filled(2, 7);
    a.m_strBases = "AC";
    // The moved-from record is left with null arrays and zero points, so it frees nothing twice.
    TRACEDATA2 b(std::move(a));
    EXPECT_EQ(a.m_pTraceG, nullptr);
    EXPECT_EQ(a.m_pPeaks, nullptr);
    EXPECT_EQ(a.m_nPoints, 0);
    EXPECT_EQ(b.m_pPeaks[1], 7);
    EXPECT_STREQ(b.m_strBases, "AC");

    TRACEDATA2 c;
    c.m_pTraceC = Filled(5, 2);
    c = std::move(b);           // c's old array is freed, b's taken over
    EXPECT_EQ(c.m_pTraceC, nullptr);
    EXPECT_EQ(c.m_pTraceG[2], 1);
    // Free releases the arrays and empties the bases text.
    c.Free();
    EXPECT_EQ(c.m_pTraceG, nullptr);
    EXPECT_TRUE(c.m_strBases.IsEmpty());
}
} // namespace
