/*
 * Keeps application settings as strings keyed by section and entry, with the base class's typed
 * int, string and hex-binary accessors built on each store's Lookup and Write. The memory store
 * records both values and deletion markers, so Decides can report whether it settles a lookup at
 * all. The overlay store asks its memory layer through Decides first and falls back to the base
 * store only when that layer holds neither a value nor a deletion. The INI store parses its whole
 * file into an ordered list of sections on construction or Reload. Each INI Write builds a changed
 * copy, saves it through a temporary file and a rename, and adopts the copy only after the save
 * succeeds.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Config files are small; anything beyond this is not ours and is ignored.
constexpr std::streamsize kMaxIniSize = 16 * 1024 * 1024;

// Only ASCII A–Z are lowered; other bytes, including non-ASCII ones, pass unchanged, so names
// match without regard to case only for ASCII letters.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes spaces and tabs at the start, and spaces, tabs and carriage returns at the end, so CRLF
// files leave no '\r' on keys or values.
std::string Trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Quoting is needed exactly when plain text would not read back intact: edge blanks would be
// trimmed, a leading quote would be unquoted, and a line break would split the line; the empty
// string needs none.
bool NeedsQuotes(const std::string& v)
{
    if (v.empty())
        return false;
    if (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t' || v.front() == '"')
        return true;
    return v.find_first_of("\r\n", 0) != std::string::npos || v.find('\0') != std::string::npos;
}

std::string Quote(const std::string& v)
{
    std::string out = "\"";
    for (char c : v) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
    out += '"';
    return out;
}

// Only a value that both starts and ends with a double quote is unescaped. A backslash just before
// the closing quote is kept literally, and an unknown escape yields the escaped character itself,
// so \" gives ".
std::string Unquote(const std::string& v)
{
    if (v.size() < 2 || v.front() != '"' || v.back() != '"')
        return v;
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 2 < v.size()) {
            char n = v[++i];
            switch (n) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case '0': c = '\0'; break;
            default: c = n; break;
            }
        }
        out += c;
    }
    return out;
}

// Creates every missing folder of strDir.
bool MakeFolders(const std::string& strDir)
{
    if (strDir.empty())
        return true;
    struct stat st;
    if (::stat(strDir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Parents are made first by recursing on the text before the last slash; a slash at position 0
    // stops the recursion at the root, and EEXIST accepts a folder made in the meantime.
    size_t slash = strDir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(strDir.substr(0, slash)))
        return false;
    return ::mkdir(strDir.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

// ---------------------------------------------------------------- CProfileStore

CProfileStore::~CProfileStore() = default;

// Compares lowered bytes as unsigned; a name that is a prefix of the other sorts first, e.g. "Ab"
// before "aBc", while "ABC" and "abc" are equal.
bool CProfileNameLess::operator()(const std::string& a, const std::string& b) const
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(Lower(a[i]));
        unsigned char cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

int CProfileStore::GetInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const
{
    CString strValue;
    if (!Lookup(lpszSection, lpszEntry, strValue))
        return nDefault;
    // strtoll skips leading blanks, takes a sign and stops at the first non-digit: "42px" reads
    // 42, "abc" reads 0, and "3000000000" is clamped to INT_MAX.
    errno = 0;
    long long v = std::strtoll(strValue.GetString(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

BOOL CProfileStore::WriteInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return Write(lpszSection, lpszEntry, std::to_string(nValue).c_str());
}

CString CProfileStore::GetString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) const
{
    CString strValue;
    if (!Lookup(lpszSection, lpszEntry, strValue))
        return CString(lpszDefault);
    return strValue;
}

BOOL CProfileStore::WriteString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return Write(lpszSection, lpszEntry, lpszValue);
}

BOOL CProfileStore::GetBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& rData) const
{
    rData.clear();
    CString strValue;
    if (!Lookup(lpszSection, lpszEntry, strValue))
        return FALSE;
    const std::string& s = strValue.str();
    if (s.size() % 2 != 0)
        return FALSE;
    std::vector<BYTE> data;
    data.reserve(s.size() / 2);
    // Digits of either case are accepted: "aB01" gives bytes 171 and 1; an odd length or any
    // non-hex character returns FALSE.
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return FALSE;
        data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    // The result is swapped in only after the whole string has parsed, so on failure rData stays
    // empty from the clear above.
    rData.swap(data);
    return TRUE;
}

BOOL CProfileStore::WriteBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(size_t{nBytes} * 2);
    // Each byte becomes its high then its low nibble, e.g. 0xAB then 0x01 give "ab01"; a null
    // pData writes an empty value rather than deleting the entry.
    for (UINT i = 0; pData && i < nBytes; ++i) {
        s += kHex[pData[i] >> 4];
        s += kHex[pData[i] & 15];
    }
    return Write(lpszSection, lpszEntry, s.c_str());
}

// ---------------------------------------------------------------- CMemoryProfileStore

BOOL CMemoryProfileStore::Decides(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue, BOOL& rbDeleted) const
{
    rbDeleted = FALSE;
    if (!lpszSection || !lpszEntry)
        return FALSE;
    auto sec = m_sections.find(lpszSection);
    if (sec == m_sections.end())
        return FALSE;
    // An entry record, value or nullopt, takes precedence over the section's deleted flag, which
    // is how entries written after a section deletion show again; an untouched section returns
    // FALSE so an overlay falls through.
    auto ent = sec->second.entries.find(lpszEntry);
    if (ent != sec->second.entries.end()) {
        if (ent->second) {
            rValue = CString(*ent->second);
            return TRUE;
        }
        rbDeleted = TRUE;
        return TRUE;
    }
    if (sec->second.bDeleted) {
        rbDeleted = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CMemoryProfileStore::Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const
{
    BOOL bDeleted = FALSE;
    CString strValue;
    if (!Decides(lpszSection, lpszEntry, strValue, bDeleted) || bDeleted)
        return FALSE;
    rValue = strValue;
    return TRUE;
}

BOOL CMemoryProfileStore::Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue)
{
    if (!lpszSection)
        return FALSE;
    // operator[] creates the section state even for a deletion, so the marker exists to hide the
    // base store's entries.
    SectionState& sec = m_sections[lpszSection];
    if (!lpszEntry) {
        sec.bDeleted = true;
        sec.entries.clear();
        return TRUE;
    }
    if (pszValue)
        sec.entries[lpszEntry] = std::string(pszValue);
    else
        sec.entries[lpszEntry] = std::nullopt;
    return TRUE;
}

// ---------------------------------------------------------------- CIniProfileStore

CIniProfileStore::CIniProfileStore(const CString& strPath) : m_strPath(strPath)
{
    // A missing or unreadable file gives an empty store.
    Reload();
}

CString CIniProfileStore::DefaultPath(LPCTSTR lpszAppName)
{
    // Slashes and backslashes become underscores so the name is one path component: "My/App" gives
    // $HOME/.config/My_App/My_App.ini. XDG_CONFIG_HOME counts only when absolute, and without HOME
    // the path is relative.
    std::string app = (lpszAppName && *lpszAppName) ? lpszAppName : "Tesselon";
    for (char& c : app)
        if (c == '/' || c == '\\')
            c = '_';
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = (home && *home) ? std::string(home) + "/.config" : std::string(".config");
    }
    return CString(base + "/" + app + "/" + app + ".ini");
}

void CIniProfileStore::Reload()
{
    // Clearing first means a missing, unreadable or oversized file leaves the store empty rather
    // than stale.
    m_sections.clear();
    std::ifstream in(m_strPath.GetString(), std::ios::binary);
    if (!in)
        return;
    std::string text;
    text.resize(static_cast<size_t>(kMaxIniSize) + 1);
    // Reading one byte past the limit tells a file of exactly the limit from a larger one, which
    // is ignored whole.
    in.read(text.data(), kMaxIniSize + 1);
    if (in.gcount() > kMaxIniSize)
        return;
    text.resize(static_cast<size_t>(in.gcount()));

    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = Trimmed(std::string_view(text).substr(pos, eol - pos));
        pos = eol + 1;
        // Comment lines start with ';' or '#' after leading blanks; there are no inline comments,
        // so a ';' after '=' is part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without ']' takes the rest of the line, so "[Main" names "Main"; a repeated
            // header, in any case, reuses the first section and merges its entries.
            std::string name = Trimmed(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            current = FindSection(m_sections, name);
            if (!current) {
                m_sections.emplace_back(name, Section());
                current = &m_sections.back().second;
            }
            continue;
        }
        // Only the first '=' splits, so values may contain '='; lines before the first header or
        // without '=' are skipped.
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos)
            continue;
        std::string key = Trimmed(std::string_view(line).substr(0, eq));
        std::string value = Unquote(Trimmed(std::string_view(line).substr(eq + 1)));
        if (!key.empty())
            current->emplace(key, value);  // the first of duplicate entries wins
    }
}

// Linear scan in file order; two names are equal when neither orders before the other.
const CIniProfileStore::Section* CIniProfileStore::FindSection(const Sections& sections, const std::string& name)
{
    CProfileNameLess less;
    for (const auto& [secName, sec] : sections)
        if (!less(secName, name) && !less(name, secName))
            return &sec;
    return nullptr;
}

CIniProfileStore::Section* CIniProfileStore::FindSection(Sections& sections, const std::string& name)
{
    return const_cast<Section*>(FindSection(static_cast<const Sections&>(sections), name));
}

BOOL CIniProfileStore::Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    const Section* sec = FindSection(m_sections, lpszSection);
    if (!sec)
        return FALSE;
    auto it = sec->find(lpszEntry);
    if (it == sec->end())
        return FALSE;
    rValue = CString(it->second);
    return TRUE;
}

BOOL CIniProfileStore::Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue)
{
    if (!lpszSection)
        return FALSE;
    // The change is made on a copy, so a failed save leaves m_sections as it was; deleting an
    // entry of a missing section changes nothing but still rewrites the file.
    Sections next = m_sections;
    if (!lpszEntry) {
        CProfileNameLess less;
        // Removes every section whose name matches without regard to case.
        std::erase_if(next, [&](const auto& s) { return !less(s.first, lpszSection) && !less(lpszSection, s.first); });
    } else {
        Section* sec = FindSection(next, lpszSection);
        if (!sec && pszValue) {
            next.emplace_back(lpszSection, Section());
            sec = &next.back().second;
        }
        if (sec) {
            if (pszValue)
                (*sec)[lpszEntry] = pszValue;
            else
                sec->erase(lpszEntry);
        }
    }
    if (!Save(next))
        return FALSE;
    m_sections.swap(next);
    return TRUE;
}

BOOL CIniProfileStore::Save(const Sections& sections) const
{
    // The text is rebuilt from the maps, so comments, blank lines and later duplicate entries from
    // the read file are not written back, and entries come out in case-insensitive name order.
    std::string text;
    for (const auto& [name, sec] : sections) {
        text += "[" + name + "]\n";
        for (const auto& [key, value] : sec)
            text += key + "=" + (NeedsQuotes(value) ? Quote(value) : value) + "\n";
        text += "\n";
    }

    const std::string& path = m_strPath.str();
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!MakeFolders(dir))
        return FALSE;

    // Write beside the target, then rename over it: readers see the old or
    // the new file, never a partial one.
    std::string tmp = path + ".XXXXXX";
    // mkostemp fills in the XXXXXX suffix and creates the file readable by its owner only, hence
    // the fchmod below.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    bool ok = true;
    size_t done = 0;
    // Short writes continue from where they stopped and EINTR retries; a zero-byte write counts as
    // failure so the loop cannot spin.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also fails the save.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    // Any failure after creation removes the temporary file, leaving only the old file.
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

// ---------------------------------------------------------------- COverlayProfileStore

COverlayProfileStore::COverlayProfileStore(std::shared_ptr<CProfileStore> pBase) : m_pBase(std::move(pBase))
{
}

BOOL COverlayProfileStore::Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const
{
    BOOL bDeleted = FALSE;
    CString strValue;
    // A deletion in the memory layer hides the base entry; only when the layer decides nothing is
    // the base asked, and without a base the entry is absent.
    if (m_overlay.Decides(lpszSection, lpszEntry, strValue, bDeleted)) {
        if (bDeleted)
            return FALSE;
        rValue = strValue;
        return TRUE;
    }
    return m_pBase ? m_pBase->Lookup(lpszSection, lpszEntry, rValue) : FALSE;
}

BOOL COverlayProfileStore::Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue)
{
    // Writes never reach the base, so a base file stays unchanged.
    return m_overlay.Write(lpszSection, lpszEntry, pszValue);
}
