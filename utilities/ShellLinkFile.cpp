/*
 * Writes and reads shell link files held in byte strings. BuildShellLink turns a local path,
 * arguments, attributes and times into a header, a LinkInfo with a fixed-drive VolumeID and the
 * path, an optional argument string and a terminal block. ParseShellLink checks every offset and
 * size against a bounds-checked Window before reading. It walks the header, ID list, LinkInfo,
 * counted strings and extra-data blocks, and returns the local path, network path and arguments.
 * Text is carried as UTF-8, with helpers converting to and from UTF-16 and code-page text.
 */
#include "utilities/ShellLinkFile.h"

#include <cstring>

namespace
{

// Size of the fixed header; it is also the header's first field and the offset where the optional
// parts begin.
constexpr uint32_t kHeaderSize = 0x4C;
// Expected at header offset 4: building writes this exact 16-byte value and parsing requires it.
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Bits of the link flags at header offset 0x14. Each set bit announces one optional part.
enum : uint32_t
{
    HasLinkTargetIDList = 0x01,
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
    ForceNoLinkInfo = 0x100,
};

// LinkInfo flag bits saying which of the local and network path parts are present.
enum : uint32_t
{
    VolumeIDAndLocalBasePath = 0x1,
    CommonNetworkRelativeLinkAndPathSuffix = 0x2,
};

// Show-command and drive-type values that BuildShellLink writes.
constexpr uint32_t kShowNormal = 1;
constexpr uint32_t kDriveFixed = 3;

// ---- text conversions ------------------------------------------------------

// Decodes one UTF-8 sequence at s[i]; false when it is not well formed
// (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeUtf8(const std::string& s, size_t& i, uint32_t& rCode)
{
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    size_t nMore;
    uint32_t nMin;
    if (c < 0x80)
    {
        rCode = c;
        ++i;
        return true;
    }
    // The lead byte picks the sequence length and the smallest code point that length may carry.
    // 0x80..0xBF and 0xF8 and up are not lead bytes.
    if ((c & 0xE0) == 0xC0)
    {
        rCode = c & 0x1F;
        nMore = 1;
        nMin = 0x80;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        rCode = c & 0x0F;
        nMore = 2;
        nMin = 0x800;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        rCode = c & 0x07;
        nMore = 3;
        nMin = 0x10000;
    }
    else
        return false;
    // The caller keeps i < s.size(), so this cannot wrap. It rejects a sequence cut off by the end
    // of the string.
    if (s.size() - i - 1 < nMore)
        return false;
    for (size_t k = 1; k <= nMore; ++k)
    {
        if ((b(i + k) & 0xC0) != 0x80)
            return false;
        rCode = (rCode << 6) | (b(i + k) & 0x3F);
    }
    // Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so it is
    // accepted. 0xC0 0x80 gives 0, below 0x80, so it is rejected as overlong.
    if (rCode < nMin || rCode > 0x10FFFF || (rCode >= 0xD800 && rCode <= 0xDFFF))
        return false;
    i += nMore + 1;
    return true;
}

// Inverse of DecodeUtf8 for code points up to 0x10FFFF, writing one to four bytes by size.
void AppendUtf8(std::string& rOut, uint32_t nCode)
{
    if (nCode < 0x80)
        rOut += static_cast<char>(nCode);
    else if (nCode < 0x800)
    {
        rOut += static_cast<char>(0xC0 | (nCode >> 6));
        rOut += static_cast<char>(0x80 | (nCode & 0x3F));
    }
    else if (nCode < 0x10000)
    {
        rOut += static_cast<char>(0xE0 | (nCode >> 12));
        rOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        rOut += static_cast<char>(0x80 | (nCode & 0x3F));
    }
    else
    {
        rOut += static_cast<char>(0xF0 | (nCode >> 18));
        rOut += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
        rOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        rOut += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

// UTF-8 to UTF-16 units; false for malformed text or a NUL character.
bool Utf8ToUtf16(const std::string& s, std::u16string& rOut)
{
    rOut.clear();
    rOut.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        uint32_t nCode;
        // A NUL is refused, so no embedded NUL reaches the written strings.
        if (!DecodeUtf8(s, i, nCode) || nCode == 0)
            return false;
        // Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D then 0xDE00.
        if (nCode >= 0x10000)
        {
            nCode -= 0x10000;
            rOut += static_cast<char16_t>(0xD800 | (nCode >> 10));
            rOut += static_cast<char16_t>(0xDC00 | (nCode & 0x3FF));
        }
        else
            rOut += static_cast<char16_t>(nCode);
    }
    return true;
}

bool IsAscii(const std::string& s)
{
    for (const char c : s)
        if (static_cast<uint8_t>(c) >= 0x80)
            return false;
    return true;
}

// Windows-1252 code points of 0x80..0x9F (the C1 control code where the
// code page leaves a hole).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Text in the system code page: kept when it is UTF-8, else read as
// Windows-1252.
std::string CodePageToUtf8(const uint8_t* p, size_t n)
{
    // This first pass only checks whether the whole text decodes as UTF-8; i stops at the first
    // bad sequence.
    std::string s(reinterpret_cast<const char*>(p), n);
    size_t i = 0;
    uint32_t nCode;
    while (i < s.size() && DecodeUtf8(s, i, nCode))
    {
    }
    if (i == s.size())
        return s;
    std::string out;
    out.reserve(n * 2);
    // Fallback: each byte becomes one code point, 0x80..0x9F through the table and every other
    // byte as itself.
    for (size_t k = 0; k < n; ++k)
    {
        const uint8_t c = p[k];
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

// nUnits UTF-16LE units at p, up to the first NUL unit.
std::string Utf16ToUtf8(const uint8_t* p, size_t nUnits)
{
    std::string out;
    out.reserve(nUnits);
    for (size_t k = 0; k < nUnits; ++k)
    {
        // Little-endian unit; a NUL unit ends the string early.
        uint32_t nCode = p[2 * k] | (p[2 * k + 1] << 8);
        if (nCode == 0)
            break;
        // A high surrogate joins a following low one: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        if (nCode >= 0xD800 && nCode <= 0xDBFF && k + 1 < nUnits)
        {
            const uint32_t nLow = p[2 * k + 2] | (p[2 * k + 3] << 8);
            if (nLow >= 0xDC00 && nLow <= 0xDFFF)
            {
                nCode = 0x10000 + ((nCode - 0xD800) << 10) + (nLow - 0xDC00);
                ++k;
            }
        }
        // An unpaired surrogate, including a high one in the last unit, is written as U+FFFD.
        if (nCode >= 0xD800 && nCode <= 0xDFFF)
            nCode = 0xFFFD;
        AppendUtf8(out, nCode);
    }
    return out;
}

// ---- writing ---------------------------------------------------------------

void Put16(std::string& r, uint32_t v)
{
    // Low byte first, as for every integer written here.
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& r, uint32_t v)
{
    Put16(r, v & 0xFFFF);
    Put16(r, v >> 16);
}
void Put64(std::string& r, uint64_t v)
{
    Put32(r, static_cast<uint32_t>(v));
    Put32(r, static_cast<uint32_t>(v >> 32));
}
void PutUtf16(std::string& r, const std::u16string& s)
{
    for (const char16_t c : s)
        Put16(r, c);
}
// Overwrites four bytes already written at nAt; it fills in a size known only after its data.
void Set32(std::string& r, size_t nAt, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        r[nAt + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// ---- reading ---------------------------------------------------------------

// A window [m_nBegin, m_nEnd) of the file image; every read is checked
// against it.
class Window
{
public:
    Window(const uint8_t* p, size_t nBegin, size_t nEnd) : m_p(p), m_nBegin(nBegin), m_nEnd(nEnd) {}

    size_t Size() const { return m_nEnd - m_nBegin; }
    // Written as a subtraction so a large nOffset or nCount cannot overflow. A read of zero bytes
    // at the very end is allowed.
    bool Has(size_t nOffset, size_t nCount) const { return nOffset <= Size() && nCount <= Size() - nOffset; }
    bool U16(size_t nOffset, uint32_t& v) const
    {
        if (!Has(nOffset, 2))
            return false;
        const uint8_t* q = m_p + m_nBegin + nOffset;
        v = q[0] | (q[1] << 8);
        return true;
    }
    bool U32(size_t nOffset, uint32_t& v) const
    {
        if (!Has(nOffset, 4))
            return false;
        const uint8_t* q = m_p + m_nBegin + nOffset;
        v = q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<uint32_t>(q[3]) << 24);
        return true;
    }
    // Does no check itself; every caller first confirms with Has that the sub-window lies inside
    // this one.
    Window Sub(size_t nOffset, size_t nCount) const
    {
        return Window(m_p, m_nBegin + nOffset, m_nBegin + nOffset + nCount);
    }
    // A NUL-terminated code-page string starting at nOffset; the NUL must lie
    // inside the window.
    bool CString8(size_t nOffset, std::string& rOut) const
    {
        // memchr is limited to the window, so a string with no NUL inside it fails instead of
        // running past the end.
        if (nOffset >= Size())
            return false;
        const uint8_t* pStart = m_p + m_nBegin + nOffset;
        const void* pNul = std::memchr(pStart, 0, Size() - nOffset);
        if (!pNul)
            return false;
        rOut = CodePageToUtf8(pStart, static_cast<const uint8_t*>(pNul) - pStart);
        return true;
    }
    // A NUL-terminated UTF-16LE string starting at nOffset, inside the window.
    bool CString16(size_t nOffset, std::string& rOut) const
    {
        if (nOffset >= Size())
            return false;
        const uint8_t* pStart = m_p + m_nBegin + nOffset;
        // Only whole units are scanned; an odd last byte is ignored.
        const size_t nUnits = (Size() - nOffset) / 2;
        for (size_t k = 0; k < nUnits; ++k)
            if (pStart[2 * k] == 0 && pStart[2 * k + 1] == 0)
            {
                rOut = Utf16ToUtf8(pStart, k);
                return true;
            }
        return false;
    }
    const uint8_t* At(size_t nOffset) const { return m_p + m_nBegin + nOffset; }

private:
    const uint8_t* m_p;
    size_t m_nBegin;
    size_t m_nEnd;
};

// An offset inside a LinkInfo: past its fixed header, inside its size.
bool InStructure(uint32_t nOffset, uint32_t nHeader, const Window& w)
{
    // Rejects offsets that point into the fixed header itself or past the end.
    return nOffset >= nHeader && nOffset < w.Size();
}

// Size is at offset 0 and the name offset at 8. A name offset above 0x14 means a Unicode name
// offset follows at 0x14; that name then replaces the code-page one, and both must read.
bool ParseNetworkLink(const Window& li, uint32_t nOffset, std::string& rNetName)
{
    uint32_t nSize = 0, nNetName = 0;
    if (!li.U32(nOffset, nSize) || nSize < 0x14 || !li.Has(nOffset, nSize))
        return false;
    const Window w = li.Sub(nOffset, nSize);
    if (!w.U32(8, nNetName) || nNetName < 0x14 || !w.CString8(nNetName, rNetName))
        return false;
    if (nNetName > 0x14)
    {
        uint32_t nNetNameUnicode = 0;
        if (!w.U32(0x14, nNetNameUnicode) || nNetNameUnicode < 0x14 || !w.CString16(nNetNameUnicode, rNetName))
            return false;
    }
    return true;
}

bool ParseLinkInfo(const Window& li, ShellLinkTarget& rTarget)
{
    uint32_t nHeader = 0, nFlags = 0, nVolume = 0, nLocal = 0, nNetwork = 0, nSuffix = 0;
    if (!li.U32(4, nHeader) || !li.U32(8, nFlags) || !li.U32(12, nVolume) || !li.U32(16, nLocal) ||
        !li.U32(20, nNetwork) || !li.U32(24, nSuffix))
        return false;
    // Header size 0x1C carries no Unicode offsets. Sizes of 0x24 or more add them at 28 and 32,
    // and any other size fails.
    if (nHeader != 0x1C && nHeader < 0x24)
        return false;
    if (nHeader > li.Size())
        return false;
    uint32_t nLocalUnicode = 0, nSuffixUnicode = 0;
    if (nHeader >= 0x24 && (!li.U32(28, nLocalUnicode) || !li.U32(32, nSuffixUnicode)))
        return false;

    std::string strSuffix;
    // The suffix is required even when neither flag is set. Its Unicode copy, when the offset is
    // non-zero, replaces the code-page one.
    if (!InStructure(nSuffix, nHeader, li) || !li.CString8(nSuffix, strSuffix))
        return false;
    if (nSuffixUnicode != 0 && (!InStructure(nSuffixUnicode, nHeader, li) || !li.CString16(nSuffixUnicode, strSuffix)))
        return false;

    if (nFlags & VolumeIDAndLocalBasePath)
    {
        uint32_t nVolumeSize = 0;
        // The VolumeID is only checked to fit, not read; it must be larger than 0x10 bytes.
        if (!InStructure(nVolume, nHeader, li) || !li.U32(nVolume, nVolumeSize) || nVolumeSize <= 0x10 ||
            !li.Has(nVolume, nVolumeSize))
            return false;
        std::string strBase;
        if (!InStructure(nLocal, nHeader, li) || !li.CString8(nLocal, strBase))
            return false;
        if (nLocalUnicode != 0 && (!InStructure(nLocalUnicode, nHeader, li) || !li.CString16(nLocalUnicode, strBase)))
            return false;
        rTarget.strLocalPath = strBase + strSuffix;
    }
    if (nFlags & CommonNetworkRelativeLinkAndPathSuffix)
    {
        std::string strNet;
        if (!InStructure(nNetwork, nHeader, li) || !ParseNetworkLink(li, nNetwork, strNet))
            return false;
        // A backslash joins share name and suffix, unless either is empty or the name already ends
        // with one.
        if (!strSuffix.empty() && !strNet.empty() && strNet.back() != '\\')
            strNet += '\\';
        rTarget.strNetworkPath = strNet + strSuffix;
    }
    return true;
}

} // namespace

// Fails on an empty target, one not starting with '/', text that is not valid UTF-8 or holds a
// NUL, or arguments over 0xFFFF UTF-16 units, since their count is 16 bits. Only the local path
// and arguments are stored, with no ID list, name or working directory.
bool BuildShellLink(const ShellLinkFields& fields, std::string& rOut)
{
    std::u16string strArgs16, strTarget16;
    if (fields.strTarget.empty() || fields.strTarget[0] != '/' || !Utf8ToUtf16(fields.strTarget, strTarget16) ||
        !Utf8ToUtf16(fields.strArguments, strArgs16) || strArgs16.size() > 0xFFFF)
        return false;
    // A non-ASCII path also gets Unicode copies, which need the longer 0x24 LinkInfo header.
    const bool bUnicodePath = !IsAscii(fields.strTarget);

    uint32_t nFlags = HasLinkInfo | IsUnicode;
    if (!strArgs16.empty())
        nFlags |= HasArguments;

    std::string out;
    out.reserve(kHeaderSize + 64 + fields.strTarget.size() * 3 + strArgs16.size() * 2);
    Put32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
    Put32(out, nFlags);
    Put32(out, fields.nAttributes);
    Put64(out, fields.nCreationTime);
    Put64(out, fields.nAccessTime);
    Put64(out, fields.nWriteTime);
    // Only the low 32 bits of the file size fit the header field.
    Put32(out, static_cast<uint32_t>(fields.nFileSize));
    Put32(out, 0);           // icon index
    Put32(out, kShowNormal); // show command
    Put16(out, 0);           // hot key
    Put16(out, 0);           // reserved
    // Two more zero fields complete the header: 4+16+4+4+24+4+4+4+2+2+4+4 = 76 = 0x4C bytes.
    Put32(out, 0);
    Put32(out, 0);

    // LinkInfo: header, VolumeID, local base path, common path suffix and,
    // for a path outside ASCII, their Unicode copies.
    const size_t nInfo = out.size();
    // Offsets are relative to the LinkInfo start. For the ASCII target /a: header 0x1C, VolumeID
    // at 0x1C, path at 0x2D, suffix at 0x30, total size 0x31.
    const uint32_t nHeader = bUnicodePath ? 0x24 : 0x1C;
    const uint32_t nVolume = nHeader;
    // VolumeID: size, drive type, serial and label offset (16 bytes), plus the one-byte empty
    // label.
    const uint32_t nVolumeSize = 0x11;
    const uint32_t nLocal = nVolume + nVolumeSize;
    const uint32_t nSuffix = nLocal + static_cast<uint32_t>(fields.strTarget.size()) + 1;
    const uint32_t nLocalUnicode = nSuffix + 1;
    const uint32_t nSuffixUnicode = nLocalUnicode + static_cast<uint32_t>(strTarget16.size() + 1) * 2;
    Put32(out, 0); // size, set below
    Put32(out, nHeader);
    Put32(out, VolumeIDAndLocalBasePath);
    Put32(out, nVolume);
    Put32(out, nLocal);
    Put32(out, 0); // no network link
    Put32(out, nSuffix);
    if (bUnicodePath)
    {
        Put32(out, nLocalUnicode);
        Put32(out, nSuffixUnicode);
    }
    Put32(out, nVolumeSize);
    Put32(out, kDriveFixed);
    Put32(out, 0);    // serial number
    Put32(out, 0x10); // label offset
    out += '\0';      // empty label
    out += fields.strTarget;
    out += '\0';
    out += '\0'; // empty common path suffix
    if (bUnicodePath)
    {
        PutUtf16(out, strTarget16);
        Put16(out, 0);
        Put16(out, 0);
    }
    // Now that the size is known, patches the first LinkInfo field, which was written as 0.
    Set32(out, nInfo, static_cast<uint32_t>(out.size() - nInfo));

    if (!strArgs16.empty())
    {
        // Counted string: a 16-bit unit count, then UTF-16 units with no NUL.
        Put16(out, static_cast<uint32_t>(strArgs16.size()));
        PutUtf16(out, strArgs16);
    }
    Put32(out, 0); // terminal extra-data block
    rOut.swap(out);
    return true;
}

// rTarget changes only on success. After checking size, header size and identifier, walks the
// optional parts in flag order, advancing nPos by each part's own size.
bool ParseShellLink(const uint8_t* pData, size_t nSize, ShellLinkTarget& rTarget)
{
    const Window file(pData, 0, nSize);
    uint32_t nHeader = 0, nFlags = 0;
    if (!file.U32(0, nHeader) || nHeader != kHeaderSize || !file.Has(0, kHeaderSize) ||
        std::memcmp(file.At(4), kLinkClsid, sizeof kLinkClsid) != 0 || !file.U32(0x14, nFlags))
        return false;

    ShellLinkTarget target;
    size_t nPos = kHeaderSize;
    if (nFlags & HasLinkTargetIDList)
    {
        uint32_t nListSize = 0;
        // The ID list is skipped by its 16-bit size, not read.
        if (!file.U16(nPos, nListSize) || !file.Has(nPos + 2, nListSize))
            return false;
        nPos += 2 + nListSize;
    }
    if (nFlags & HasLinkInfo)
    {
        uint32_t nInfoSize = 0;
        if (!file.U32(nPos, nInfoSize) || nInfoSize < 0x1C || !file.Has(nPos, nInfoSize))
            return false;
        ShellLinkTarget info;
        if (!ParseLinkInfo(file.Sub(nPos, nInfoSize), info))
            return false;
        // With ForceNoLinkInfo the LinkInfo is still checked and skipped, but its paths are
        // dropped and bHasLinkInfo stays false.
        if (!(nFlags & ForceNoLinkInfo))
        {
            target.strLocalPath = std::move(info.strLocalPath);
            target.strNetworkPath = std::move(info.strNetworkPath);
            target.bHasLinkInfo = true;
        }
        nPos += nInfoSize;
    }
    const size_t nUnit = (nFlags & IsUnicode) ? 2 : 1;
    // The string parts come in this fixed order, each a 16-bit count of units (bytes, or UTF-16
    // units when IsUnicode is set). Only the arguments are kept.
    for (const uint32_t nString : {HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation})
    {
        if (!(nFlags & nString))
            continue;
        uint32_t nCount = 0;
        if (!file.U16(nPos, nCount) || !file.Has(nPos + 2, nCount * nUnit))
            return false;
        if (nString == HasArguments)
        {
            const uint8_t* p = file.At(nPos + 2);
            if (nUnit == 2)
                target.strArguments = Utf16ToUtf8(p, nCount);
            else
            {
                // Code-page arguments stop at a NUL within the count; UTF-16 ones stop at a NUL
                // unit inside Utf16ToUtf8.
                const void* pNul = std::memchr(p, 0, nCount);
                target.strArguments =
                    CodePageToUtf8(p, pNul ? static_cast<const uint8_t*>(pNul) - p : nCount);
            }
        }
        nPos += 2 + nCount * nUnit;
    }
    // Extra data: blocks of a 32-bit size each, until one smaller than 4 (or
    // the end of the file, which some writers reach without the terminal
    // block). A block must fit in the file.
    while (file.Has(nPos, 4))
    {
        uint32_t nBlock = 0;
        // The result goes unchecked because Has above guarantees the four bytes.
        file.U32(nPos, nBlock);
        if (nBlock < 4)
            break;
        if (!file.Has(nPos, nBlock))
            return false;
        nPos += nBlock;
    }
    rTarget = std::move(target);
    return true;
}
