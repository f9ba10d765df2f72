#pragma once
// A small streaming JSON writer for the command's --json output.
//
// Strings are passed through byte for byte where they are valid UTF-8; every
// byte that is not part of a valid UTF-8 sequence is written as \u00XX of the
// byte's value, so the output is always valid JSON and no byte is lost from
// sight. Quotes, backslashes and control characters are escaped as usual.
// Commas between members and elements are placed automatically.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter
{
public:
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& BeginObject();
    JsonWriter& EndObject();

    // The key of the next member of the current object.
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view text);
    JsonWriter& Int(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // A number given as text ("13.84", "-2e5"); false (and nothing
    // written) when the text is not a JSON number.
    bool Number(std::string_view text);

    // Key and value in one call.
    JsonWriter& Member(std::string_view key, std::string_view text) { return Key(key).String(text); }
    JsonWriter& Member(std::string_view key, long long value) { return Key(key).Int(value); }

    const std::string& Text() const { return m_out; }

    // `text` as a JSON string literal, quotes included.
    static std::string Quote(std::string_view text);

private:
    void BeforeValue();

    std::string m_out;
    // One entry per open container: true once it holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};
