// CTime: the fixed process clock gives reproducible UTC dates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/afx.h"

namespace {

// Fixes the clock for one test and restores the real clock afterwards.
struct FixedClock {
    explicit FixedClock(time_t t) { CTime::SetFixedTime(t); }
    ~FixedClock() { CTime::ClearFixedTime(); }
};

}  // namespace

TEST(CTimeClock, FixedTimeIsReportedInUtc)
{
    // 2026-03-05 23:30:07 UTC, a Thursday; still the 5th in any zone west
    // of UTC+00:30, so a local-time leak shows in the day or the hour.
    const time_t t = 1772753407;
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    {
        FixedClock clock(t);
        CTime now = CTime::GetCurrentTime();
        EXPECT_TRUE(CTime::IsTimeFixed());
        EXPECT_EQ(now.GetTime(), t);
        EXPECT_EQ(now.GetYear(), 2026);
        EXPECT_EQ(now.GetMonth(), 3);
        EXPECT_EQ(now.GetDay(), 5);
        EXPECT_EQ(now.GetHour(), 23);
        EXPECT_EQ(now.GetMinute(), 30);
        EXPECT_EQ(now.GetSecond(), 7);
        EXPECT_EQ(now.GetDayOfWeek(), 5);
        EXPECT_EQ(now.Format("%B %d, %Y  %H:%M"), "March 05, 2026  23:30");
        EXPECT_EQ(CTime(2026, 3, 5, 23, 30, 7), now);
    }
    EXPECT_FALSE(CTime::IsTimeFixed());
    CTime real(t);
    EXPECT_EQ(real.GetDay(), 6);  // Tokyo is already on the 6th
    EXPECT_EQ(real.FormatGmt("%d/%m/%y %H"), "05/03/26 23");
    ::unsetenv("TZ");
    ::tzset();
}

TEST(CTimeClock, RealClockMoves)
{
    time_t before = std::time(nullptr);
    time_t now = CTime::GetCurrentTime().GetTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
    EXPECT_EQ(CTime(now).Format(""), "");
}
