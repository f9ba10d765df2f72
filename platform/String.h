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
// - Copies share one reference-counted text; the first change to a shared
//   text gives the changed string a copy of its own (copy on write). Every
//   member that lets the caller write into the text (the non-const str(),
//   GetBuffer, SetAt, the editing members) detaches first.
#include <atomic>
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
    CString() noexcept = default;
    // Copies share the text until one of them changes it.
    CString(const CString& s) : m_p(s.Share()) {}
    CString(CString&& s) noexcept : m_p(s.m_p) { s.m_p = nullptr; }
    CString(LPCTSTR psz) { if (psz && *psz) m_p = new Rep(std::string_view(psz)); }
    CString(LPCTSTR pch, int nLength);
    CString(char ch, int nRepeat = 1);
    CString(const unsigned char* psz) : CString(reinterpret_cast<LPCTSTR>(psz)) {}
    CString(std::string s) { if (!s.empty()) m_p = new Rep(std::move(s)); }
    CString(std::string_view s) { if (!s.empty()) m_p = new Rep(s); }
    ~CString() { Release(); }

    CString& operator=(const CString& s);
    CString& operator=(CString&& s) noexcept;
    CString& operator=(LPCTSTR psz) { Assign(psz ? std::string_view(psz) : std::string_view()); return *this; }
    CString& operator=(char ch) { Assign(std::string_view(&ch, 1)); return *this; }

    // Size and access
    int GetLength() const { return m_p ? static_cast<int>(m_p->s.size()) : 0; }
    BOOL IsEmpty() const { return !m_p || m_p->s.empty(); }
    void Empty();
    // Out-of-range indexes yield '\0' on reads and are ignored on writes.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    template <std::integral I>
    char operator[](I nIndex) const
    {
        const std::string& s = Text();
        return (nIndex < 0 || static_cast<unsigned long long>(nIndex) >= s.size()) ? '\0' : s[static_cast<size_t>(nIndex)];
    }
    operator LPCTSTR() const { return m_p ? m_p->s.c_str() : ""; }
    LPCTSTR GetString() const { return m_p ? m_p->s.c_str() : ""; }
    // The text as a std::string. The const form never copies; the other one
    // first gives this string a text of its own (copying a shared one), so
    // that writes through it reach no other CString. Its reference is valid
    // until the next call of a member of this string; a copy taken while it
    // is held shares the text again, so finish writing before copying.
    const std::string& str() const { return Text(); }
    std::string& str() { return Own(); }

    // Concatenation
    CString& operator+=(const CString& s) { if (!s.IsEmpty()) Own() += s.Text(); return *this; }
    CString& operator+=(LPCTSTR psz) { if (psz && *psz) Own() += psz; return *this; }
    CString& operator+=(char ch) { Own() += ch; return *this; }
    void Append(LPCTSTR psz) { *this += psz; }
    void Append(LPCTSTR pch, int nLength);
    void AppendChar(char ch) { Own() += ch; }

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
        *this += s;
    }
    void FormatV(LPCTSTR pszFormat, va_list args);

    // Direct buffer access: GetBuffer gives at least nMinBufLength writable
    // bytes (plus a terminating NUL); ReleaseBuffer(-1) ends the string at
    // the first NUL within the buffer. Between the two the text is this
    // string's own: copies taken meanwhile get texts of their own.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra();

private:
    // The shared text. Counted atomically, so that strings copied from one
    // another may live on different threads; writes need an own text.
    struct Rep {
        explicit Rep(std::string_view v) : s(v) {}
        explicit Rep(std::string&& v) : s(std::move(v)) {}
        std::atomic<int> nRefs{1};
        bool bLocked = false;  // between GetBuffer and ReleaseBuffer
        std::string s;
    };

    static const std::string& EmptyText();
    // The text for reading; never detaches (str() would in a non-const member).
    const std::string& Text() const { return m_p ? m_p->s : EmptyText(); }
    // Another reference to this text for a copy (or a text of its own when
    // the buffer is out through GetBuffer); null for an empty string.
    Rep* Share() const;
    void Release() noexcept;
    bool IsShared() const { return m_p && m_p->nRefs.load(std::memory_order_acquire) != 1; }
    // This string's own text, detached from any other string.
    std::string& Own();
    // Replaces the whole text (v may point into it).
    void Assign(std::string_view v);
    void Assign(std::string&& s);
    template <typename Pred>
    void CutLeft(Pred pred);
    template <typename Pred>
    void CutRight(Pred pred);
    void FormatRaw(LPCTSTR pszFormat, ...);

    static LPCTSTR FormatArg(const CString& s) { return s.GetString(); }
    static LPCTSTR FormatArg(CString& s) { return s.GetString(); }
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

    Rep* m_p = nullptr;  // null for an empty string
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
