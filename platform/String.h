#pragma once
// CString: a single-byte string with the class framework's semantics.
//
// Notes for callers:
// - Mid/Left/Right clamp their arguments to the string and never throw.
// - Find/ReverseFind/FindOneOf return -1 when nothing is found.
// - Format follows the C library's printf rules byte for byte (it calls
//   vsnprintf). CString and std::string arguments are passed through as
//   their character data, so both Format("%s", s) and Format("%s", (LPCTSTR)s)
//   work.
// - The string may hold NUL bytes; operator LPCTSTR then shows the text up to
//   the first one, as C functions would.
#include <concepts>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/PlatformExport.h"
#include "platform/Types.h"

class PLATFORM_API CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCTSTR psz) : m_str(psz ? psz : "") {}
    CString(LPCTSTR pch, int nLength);
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0u, ch) {}
    CString(const unsigned char* psz) : CString(reinterpret_cast<LPCTSTR>(psz)) {}
    CString(std::string s) : m_str(std::move(s)) {}
    CString(std::string_view s) : m_str(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR psz) { m_str = psz ? psz : ""; return *this; }
    CString& operator=(char ch) { m_str.assign(1, ch); return *this; }

    // Size and access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Out-of-range indexes yield '\0' on reads and are ignored on writes.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    template <std::integral I>
    char operator[](I nIndex) const
    {
        return (nIndex < 0 || static_cast<unsigned long long>(nIndex) >= m_str.size()) ? '\0' : m_str[static_cast<size_t>(nIndex)];
    }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }

    // Concatenation
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(LPCTSTR psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }
    void Append(LPCTSTR psz) { *this += psz; }
    void Append(LPCTSTR pch, int nLength);
    void AppendChar(char ch) { m_str += ch; }

    // Comparison (bytes as unsigned char, like strcmp)
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;
    int Collate(LPCTSTR psz) const { return Compare(psz); }
    int CollateNoCase(LPCTSTR psz) const { return CompareNoCase(psz); }

    // Extraction; counts and positions are clamped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR pszCharSet) const;
    CString SpanExcluding(LPCTSTR pszCharSet) const;

    // Case and order (ASCII letters only)
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Whitespace is ' ', '\t', '\n', '\v', '\f', '\r'.
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCTSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCTSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCTSTR pszTargets);

    // Editing; each returns what the framework returns.
    int Replace(char chOld, char chNew);             // number replaced
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);     // number replaced
    int Remove(char ch);                             // number removed
    int Insert(int nIndex, char ch);                 // new length
    int Insert(int nIndex, LPCTSTR psz);             // new length
    int Delete(int nIndex, int nCount = 1);          // new length

    // Searching
    int Find(char ch, int nStart = 0) const;
    int Find(LPCTSTR pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCTSTR pszCharSet) const;

    // Text of string resource nID from the resource chain (Resources.h);
    // FALSE and empty when no module has it.
    BOOL LoadString(UINT nID);

    // Formatting with printf rules.
    template <typename... Args>
    void Format(LPCTSTR pszFormat, Args&&... args)
    {
        FormatRaw(pszFormat, FormatArg(std::forward<Args>(args))...);
    }
    template <typename... Args>
    void AppendFormat(LPCTSTR pszFormat, Args&&... args)
    {
        CString s;
        s.FormatRaw(pszFormat, FormatArg(std::forward<Args>(args))...);
        m_str += s.m_str;
    }
    void FormatV(LPCTSTR pszFormat, va_list args);

    // Direct buffer access: GetBuffer gives at least nMinBufLength writable
    // bytes (plus a terminating NUL); ReleaseBuffer(-1) ends the string at
    // the first NUL within the buffer.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra() { m_str.shrink_to_fit(); }

private:
    void FormatRaw(LPCTSTR pszFormat, ...);

    static LPCTSTR FormatArg(const CString& s) { return s.m_str.c_str(); }
    static LPCTSTR FormatArg(CString& s) { return s.m_str.c_str(); }
    static LPCTSTR FormatArg(const std::string& s) { return s.c_str(); }
    template <typename T>
    static auto FormatArg(T&& v) -> std::enable_if_t<
        !std::is_same_v<std::decay_t<T>, CString> && !std::is_same_v<std::decay_t<T>, std::string>,
        std::decay_t<T>>
    {
        static_assert(std::is_trivially_copyable_v<std::decay_t<T>>,
                      "Format takes C scalars, C strings, CString or std::string");
        return v;
    }

    std::string m_str;
};

PLATFORM_API CString operator+(const CString& a, const CString& b);
PLATFORM_API CString operator+(const CString& a, LPCTSTR b);
PLATFORM_API CString operator+(LPCTSTR a, const CString& b);
PLATFORM_API CString operator+(const CString& a, char b);
PLATFORM_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
inline bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
