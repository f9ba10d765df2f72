/*
 * Implements CString's copy-on-write text and its members. Copies share one reference-counted Rep
 * through Share. Release drops a reference and deletes the Rep when the last one goes, and Own
 * detaches before any write. Assign replaces the whole text, reusing an unshared Rep in place.
 * Most editing members first inspect the text through Text() and call Own only when something will
 * change, so a search or an edit that finds nothing leaves a shared text shared. Freshly built
 * empty results are held as a null Rep rather than an empty one.
 */
#include "platform/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// strcmp-style comparison of unsigned bytes.
int CompareBytes(std::string_view a, std::string_view b, bool bNoCase)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Both sides are lowered so 'A' and 'a' compare equal; the unsigned cast makes bytes of
        // 0x80 and above sort after ASCII, as strcmp does.
        unsigned char ca = static_cast<unsigned char>(bNoCase ? AsciiLower(a[i]) : a[i]);
        unsigned char cb = static_cast<unsigned char>(bNoCase ? AsciiLower(b[i]) : b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal prefix the shorter text is less, so "ab" against "abc" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string_view View(LPCTSTR psz)
{
    // A null pointer reads as empty text, so every LPCTSTR parameter accepts null.
    return psz ? std::string_view(psz) : std::string_view();
}

// The text as C functions see it: up to the first NUL.
std::string_view CView(const std::string& s)
{
    // Building the view from c_str() stops at the first NUL, so "a\0b" compares equal to "a",
    // matching what operator LPCTSTR shows.
    return std::string_view(s.c_str());
}

}  // namespace

// ------------------------------------------------------------ sharing

const std::string& CString::EmptyText()
{
    // A function-local static lets Text() return a reference for a null Rep without allocating.
    static const std::string empty;
    return empty;
}

CString::Rep* CString::Share() const
{
    if (!m_p)
        return nullptr;
    // While GetBuffer's pointer is out, writes through it must not reach a copy, so the copy gets
    // a separate Rep holding the current bytes; an empty locked text yields null.
    if (m_p->bLocked)
        return m_p->s.empty() ? nullptr : new Rep(std::string_view(m_p->s));
    // The caller already holds a reference that keeps the Rep alive, so a relaxed increment is
    // enough; the acq_rel decrement in Release orders the delete.
    m_p->nRefs.fetch_add(1, std::memory_order_relaxed);
    return m_p;
}

void CString::Release() noexcept
{
    // fetch_sub returns the previous count, so 1 means this was the last reference.
    if (m_p && m_p->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_p;
    // Cleared in every case so the destructor or a later Release never drops the same reference
    // twice.
    m_p = nullptr;
}

std::string& CString::Own()
{
    if (!m_p) {
        m_p = new Rep(std::string());
    } else if (IsShared()) {
        // The copy is made before Release so the old text is still alive while it is read.
        Rep* p = new Rep(std::string_view(m_p->s));
        Release();
        m_p = p;
    }
    return m_p->s;
}

void CString::Assign(std::string_view v)
{
    if (m_p && !IsShared()) {
        m_p->s.assign(v.data(), v.size());
        return;
    }
    // The new Rep is built before Release, so a view into the old text is still valid while it is
    // copied; an empty result becomes a null Rep.
    Rep* p = v.empty() ? nullptr : new Rep(v);
    Release();
    m_p = p;
}

void CString::Assign(std::string&& s)
{
    if (m_p && !IsShared()) {
        // Swapping hands the caller's buffer to this string; the old text leaves in s.
        m_p->s.swap(s);
        return;
    }
    Rep* p = s.empty() ? nullptr : new Rep(std::move(s));
    Release();
    m_p = p;
}

CString& CString::operator=(const CString& s)
{
    // Share is taken before Release, so assigning from a string that shares this Rep never frees
    // it first; an identical non-null Rep needs no work at all.
    if (m_p != s.m_p || !m_p) {
        Rep* p = s.Share();
        Release();
        m_p = p;
    }
    return *this;
}

CString& CString::operator=(CString&& s) noexcept
{
    if (this != &s) {
        Release();
        m_p = s.m_p;
        s.m_p = nullptr;
    }
    return *this;
}

void CString::Empty()
{
    // An own text keeps its room for the next use; a shared one is let go.
    if (m_p && !IsShared())
        m_p->s.clear();
    else
        Release();
}

void CString::FreeExtra()
{
    // A shared text is not shrunk, since that would touch the other strings holding it.
    if (IsEmpty())
        Release();
    else if (!IsShared())
        m_p->s.shrink_to_fit();
}

// ------------------------------------------------------------ members

CString::CString(LPCTSTR pch, int nLength)
{
    // A null pointer or a length of zero or less gives an empty string.
    if (pch && nLength > 0)
        m_p = new Rep(std::string_view(pch, static_cast<size_t>(nLength)));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_p = new Rep(std::string(static_cast<size_t>(nRepeat), ch));
}

char CString::GetAt(int nIndex) const
{
    const std::string& s = Text();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= s.size())
        return '\0';
    return s[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    // The range is checked before Own, so an ignored write never detaches.
    if (nIndex >= 0 && nIndex < GetLength())
        Own()[static_cast<size_t>(nIndex)] = ch;
}

void CString::Append(LPCTSTR pch, int nLength)
{
    if (pch && nLength > 0)
        Own().append(pch, static_cast<size_t>(nLength));
}

int CString::Compare(LPCTSTR psz) const
{
    return CompareBytes(CView(Text()), View(psz), false);
}

int CString::CompareNoCase(LPCTSTR psz) const
{
    return CompareBytes(CView(Text()), View(psz), true);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    // nFirst is clamped to [0, length], then nCount to what remains: "hello".Mid(3, 10) gives
    // "lo", Mid(-2, 3) gives "hel", Mid(9) gives "".
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    // The whole text is shared rather than copied.
    if (nFirst == 0 && nCount == nLen)
        return *this;
    // Sliced from the full std::string, so NUL bytes inside the range are kept.
    return CString(std::string_view(Text()).substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    // For "hello", Right(3) becomes Mid(2, 3), which is "llo".
    return Mid(nLen - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR pszCharSet) const
{
    const std::string& s = Text();
    std::string_view set = View(pszCharSet);
    size_t n = 0;
    // "abc1" with set "abc" stops at '1' and gives "abc".
    while (n < s.size() && s[n] != '\0' && set.find(s[n]) != std::string_view::npos)
        ++n;
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(LPCTSTR pszCharSet) const
{
    const std::string& s = Text();
    std::string_view set = View(pszCharSet);
    size_t n = 0;
    while (n < s.size() && set.find(s[n]) == std::string_view::npos)
        ++n;
    return Left(static_cast<int>(n));
}

CString& CString::MakeUpper()
{
    const std::string& s = Text();
    // The scan comes first so a text with nothing to change stays shared.
    if (std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        for (char& c : Own())
            c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    const std::string& s = Text();
    if (std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        for (char& c : Own())
            c = AsciiLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    // A text of zero or one bytes is its own reverse, so it is left shared.
    if (GetLength() > 1) {
        std::string& s = Own();
        std::reverse(s.begin(), s.end());
    }
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCTSTR pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

// The trimming members find what to cut on the shared text and detach only
// when there is something to cut.
template <typename Pred>
void CString::CutLeft(Pred pred)
{
    // The cut is measured on the shared text; Own then copies the same bytes, so i still applies.
    const std::string& s = Text();
    size_t i = 0;
    while (i < s.size() && pred(s[i]))
        ++i;
    if (i > 0)
        Own().erase(0, i);
}

template <typename Pred>
void CString::CutRight(Pred pred)
{
    const std::string& s = Text();
    size_t n = s.size();
    // For "ab  " trimming spaces, n falls to 2 and the text becomes "ab".
    while (n > 0 && pred(s[n - 1]))
        --n;
    if (n < s.size())
        Own().resize(n);
}

CString& CString::TrimLeft()
{
    CutLeft(IsSpace);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    CutLeft([chTarget](char c) { return c == chTarget; });
    return *this;
}

CString& CString::TrimLeft(LPCTSTR pszTargets)
{
    std::string_view set = View(pszTargets);
    // A null or empty set matches nothing, so nothing is cut.
    CutLeft([set](char c) { return set.find(c) != std::string_view::npos; });
    return *this;
}

CString& CString::TrimRight()
{
    CutRight(IsSpace);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    CutRight([chTarget](char c) { return c == chTarget; });
    return *this;
}

CString& CString::TrimRight(LPCTSTR pszTargets)
{
    std::string_view set = View(pszTargets);
    CutRight([set](char c) { return set.find(c) != std::string_view::npos; });
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    // Nothing to change means no detach and a count of 0.
    if (chOld == chNew || Text().find(chOld) == std::string::npos)
        return 0;
    int n = 0;
    for (char& c : Own())
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew)
{
    std::string_view from = View(pszOld);
    std::string_view to = View(pszNew);
    // An empty pattern would match everywhere, so it replaces nothing.
    if (from.empty())
        return 0;
    // One pass into a new string: linear however many matches there are.
    const std::string& s = Text();
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        // The search resumes after each match, so matches never overlap and inserted text is not
        // searched again: "aaa" with "aa" to "b" gives "ba" and returns 1.
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos)
            break;
        // Space is reserved only once a match exists, so a miss allocates nothing.
        if (n == 0)
            out.reserve(s.size());
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(s, pos, std::string::npos);
        Assign(std::move(out));
    }
    return n;
}

int CString::Remove(char ch)
{
    // With no occurrence the text is left shared and 0 is returned.
    if (Text().find(ch) == std::string::npos)
        return 0;
    std::string& s = Own();
    size_t before = s.size();
    s.erase(std::remove(s.begin(), s.end(), ch), s.end());
    return static_cast<int>(before - s.size());
}

int CString::Insert(int nIndex, char ch)
{
    // The index is clamped to [0, length], so Insert(99, 'x') appends.
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > GetLength())
        nIndex = GetLength();
    Own().insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR psz)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > GetLength())
        nIndex = GetLength();
    std::string_view v = View(psz);
    if (!v.empty()) {
        // psz may point into this text: take it before detaching.
        std::string copy(v);
        Own().insert(static_cast<size_t>(nIndex), copy);
    }
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    int nLen = GetLength();
    // A count of zero or less, or a start at or past the end, deletes nothing and returns the
    // current length.
    if (nCount > 0 && nIndex < nLen) {
        if (nCount > nLen - nIndex)
            nCount = nLen - nIndex;
        Own().erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    }
    return GetLength();
}

int CString::Find(char ch, int nStart) const
{
    const std::string& s = Text();
    if (nStart < 0)
        nStart = 0;
    // A start at or past the end finds nothing.
    if (static_cast<size_t>(nStart) >= s.size())
        return -1;
    size_t hit = s.find(ch, static_cast<size_t>(nStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR pszSub, int nStart) const
{
    const std::string& s = Text();
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed, so an empty pszSub is found there: Find("", 5) on
    // "hello" gives 5.
    if (static_cast<size_t>(nStart) > s.size())
        return -1;
    size_t hit = s.find(View(pszSub), static_cast<size_t>(nStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const
{
    size_t hit = Text().rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const
{
    std::string_view set = View(pszCharSet);
    if (set.empty())
        return -1;
    size_t hit = Text().find_first_of(set);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args)
{
    if (!pszFormat) {
        Empty();
        return;
    }
    // The first pass writes into a stack buffer; vsnprintf returns the full length the output
    // needs, so a result of 512 or more means it was cut short.
    char small[512];
    va_list copy;
    // A va_list cannot be read twice, so the first pass uses a copy and keeps args for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
    va_end(copy);
    // A negative return is a formatting error; the string becomes empty.
    if (n < 0) {
        Empty();
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        Assign(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    // For a 600-byte result, buf holds 600 bytes and vsnprintf writes 601, the last being the NUL
    // that std::string keeps after its data.
    std::string buf(static_cast<size_t>(n), '\0');
    std::vsnprintf(buf.data(), buf.size() + 1, pszFormat, args);
    Assign(std::move(buf));
}

void CString::FormatRaw(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    std::string& s = Own();
    // The buffer only grows; a longer text keeps its length.
    if (nMinBufLength > GetLength())
        s.resize(static_cast<size_t>(nMinBufLength));
    // The lock makes Share give copies their own Rep while the caller writes through the returned
    // pointer.
    m_p->bLocked = true;
    return s.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    std::string& s = Own();
    // A negative length gives an empty buffer.
    s.resize(nNewLength > 0 ? static_cast<size_t>(nNewLength) : 0u);
    m_p->bLocked = true;
    return s.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (!m_p)
        return;
    // After GetBuffer the text is already this string's own, so Own returns it without copying.
    std::string& s = Own();
    m_p->bLocked = false;
    // -1 ends the text at the first NUL: after GetBuffer(10) and writing "abc\0", the length
    // becomes 3.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(s.c_str(), s.size()));
    // The text is only shortened; a larger nNewLength leaves the length as it was.
    if (static_cast<size_t>(nNewLength) < s.size())
        s.resize(static_cast<size_t>(nNewLength));
}

CString operator+(const CString& a, const CString& b)
{
    // The copy shares a's text, and += then detaches it once to append.
    CString s(a);
    s += b;
    return s;
}

CString operator+(const CString& a, LPCTSTR b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(LPCTSTR a, const CString& b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(const CString& a, char b)
{
    CString s(a);
    s += b;
    return s;
}

CString operator+(char a, const CString& b)
{
    CString s(a);
    s += b;
    return s;
}
