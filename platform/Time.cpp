/*
 * Stores a time as seconds since the epoch and keeps one process-wide pin on the clock in an
 * atomic shared by every thread. GetCurrentTime returns the pinned value when one is stored. While
 * a pin is stored, the date constructor and GetLocalTm work in UTC instead of the local zone, and
 * so do every field getter and Format, which are built on GetLocalTm. Pinned runs therefore give
 * the same fields on any machine.
 */
#include "platform/Time.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace {

// The process clock: kNotFixed, or the fixed time. One per process by design.
constexpr long long kNotFixed = std::numeric_limits<long long>::min();

std::atomic<long long>& FixedTime()
{
    // Built on first use, so it already holds kNotFixed when the first call from any file reads
    // it.
    static std::atomic<long long> s_fixed{kNotFixed};
    return s_fixed;
}

}  // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // timegm reads the fields as UTC and mktime reads them as local time, matching the split
    // GetLocalTm makes, so in-range fields given here come back unchanged from the getters.
    m_time = IsTimeFixed() ? ::timegm(&t) : std::mktime(&t);
}

CTime CTime::GetCurrentTime()
{
    long long fixed = FixedTime().load();
    if (fixed != kNotFixed)
        return CTime(static_cast<time_t>(fixed));
    return CTime(std::time(nullptr));
}

void CTime::SetFixedTime(time_t t)
{
    FixedTime().store(static_cast<long long>(t));
}

void CTime::ClearFixedTime()
{
    FixedTime().store(kNotFixed);
}

BOOL CTime::IsTimeFixed()
{
    return FixedTime().load() != kNotFixed;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    struct tm t = {};
    if (IsTimeFixed())
        ::gmtime_r(&m_time, &t);
    else
        ::localtime_r(&m_time, &t);
    *ptm = t;
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    struct tm t = {};
    ::gmtime_r(&m_time, &t);
    *ptm = t;
    return ptm;
}

int CTime::GetYear() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_year + 1900;
}

int CTime::GetMonth() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_mon + 1;
}

int CTime::GetDay() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_mday;
}

int CTime::GetHour() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_hour;
}

int CTime::GetMinute() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_min;
}

int CTime::GetSecond() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_sec;
}

int CTime::GetDayOfWeek() const
{
    struct tm t;
    return GetLocalTm(&t)->tm_wday + 1;
}

namespace {

CString FormatTm(LPCTSTR pszFormat, const struct tm& t)
{
    if (!pszFormat || !*pszFormat)
        return CString();
    // strftime cannot tell "too small" from "empty result"; grow until the
    // text fits, with a hard cap against formats that expand without end.
    for (size_t cap = 128; cap <= 65536; cap *= 4) {
        std::string buf(cap, '\0');
        size_t n = std::strftime(buf.data(), cap, pszFormat, &t);
        if (n > 0) {
            buf.resize(n);
            return CString(std::move(buf));
        }
    }
    return CString();
}

}  // namespace

CString CTime::Format(LPCTSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, *GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, *GetGmtTm(&t));
}
