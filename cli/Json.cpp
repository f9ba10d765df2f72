#include "cli/Json.h"

#include <cstdio>

namespace
{

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the byte
// there does not start one (overlong forms, surrogates and code points above
// U+10FFFF are not valid).
size_t Utf8SequenceLength(std::string_view s, size_t i)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes C0, C1 and F5 to FF fall through to return 0: C0 and C1 could only start overlong
    // forms, and F5 upward would exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        n = 3;
        // After E0 the second byte must be A0 or above to exclude overlong three-byte forms; after
        // ED it must be 9F or below to exclude the surrogates D800 to DFFF.
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        n = 4;
        // After F0 the second byte must be 90 or above to exclude overlong forms; after F4 it must
        // be 8F or below to stay at or below U+10FFFF.
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    }
    else
        return 0;
    // A sequence cut off by the end of the text is invalid, so its lead byte is escaped and each
    // following byte, seen alone, is escaped too.
    if (i + n > s.size())
        return 0;
    if (at(i + 1) < lo || at(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return n;
}

void AppendEscapedByte(std::string& out, unsigned char c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
    out += buf;
}

}  // namespace

std::string JsonWriter::Quote(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // ASCII bytes are handled one at a time; DEL (0x7F) passes unescaped, because JSON only
        // requires escaping below 0x20.
        if (c < 0x80)
        {
            switch (c)
            {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20)
                    AppendEscapedByte(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0)
        {
            AppendEscapedByte(out, c);
            ++i;
        }
        else
        {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    out += '"';
    return out;
}

void JsonWriter::BeforeValue()
{
    // The value right after a key gets no comma: the key already placed one where needed and set
    // the container's flag.
    if (m_afterKey)
    {
        m_afterKey = false;
        return;
    }
    // At top level, with the stack empty, no comma is ever written; inside a container every value
    // after the first gets one.
    if (!m_hasElement.empty())
    {
        if (m_hasElement.back())
            m_out += ',';
        m_hasElement.back() = true;
    }
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    m_out += '[';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    // pop_back on an empty stack is undefined, so each End call must match an earlier Begin.
    m_hasElement.pop_back();
    m_out += ']';
    return *this;
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    m_out += '{';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    m_hasElement.pop_back();
    m_out += '}';
    return *this;
}

// A key goes through BeforeValue like a value, so the comma between members comes before the key;
// m_afterKey then stops its value from adding another.
JsonWriter& JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    m_out += Quote(key);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    m_out += Quote(text);
    return *this;
}

JsonWriter& JsonWriter::Int(long long value)
{
    BeforeValue();
    m_out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    m_out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    m_out += "null";
    return *this;
}

bool JsonWriter::Number(std::string_view text)
{
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    const size_t nInt = digits();
    // Leading zeros are rejected, and text[i - nInt] is the first integer digit: "0" and "0.5"
    // pass, "01" fails, and "-" alone fails because nInt is 0.
    if (nInt == 0 || (nInt > 1 && text[i - nInt] == '0'))
        return false;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Trailing text such as "1.5x" or " 2" rejects the whole number; all checks run before
    // BeforeValue, so a rejected number leaves no stray comma.
    if (i != text.size())
        return false;
    BeforeValue();
    m_out.append(text);
    return true;
}
