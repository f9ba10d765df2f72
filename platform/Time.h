#pragma once
// CTime: a point in time in whole seconds (time_t).
//
// The process clock can be fixed (CTime::SetFixedTime) so that tests and
// reproducible builds (SOURCE_DATE_EPOCH) get the same dates every run. While
// a fixed time is set, the broken-down fields and Format use UTC; otherwise
// they use the local time zone. FormatGmt always uses UTC.
#include <ctime>

#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

class PLATFORM_API CTime {
public:
    CTime() = default;
    CTime(time_t t) : m_time(t) {}
    // A local date and time (UTC while the clock is fixed). nDST < 0 lets the
    // C library decide on daylight saving.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    // Now, or the fixed time when one is set.
    static CTime GetCurrentTime();
    static void SetFixedTime(time_t t);
    static void ClearFixedTime();
    static BOOL IsTimeFixed();

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;      // 1 to 12
    int GetDay() const;        // 1 to 31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    // Broken-down time in the zone described above; returns ptm.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;

    // strftime formats.
    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;

    bool operator==(const CTime& o) const { return m_time == o.m_time; }
    bool operator!=(const CTime& o) const { return m_time != o.m_time; }
    bool operator<(const CTime& o) const { return m_time < o.m_time; }
    bool operator>(const CTime& o) const { return m_time > o.m_time; }
    bool operator<=(const CTime& o) const { return m_time <= o.m_time; }
    bool operator>=(const CTime& o) const { return m_time >= o.m_time; }

private:
    time_t m_time = 0;
};
