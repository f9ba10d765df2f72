// Resource text parser and the resource chain.
//
// The parser reads a subset of the resource-script language (see
// resources/README.md): STRINGTABLE blocks and DIALOG/DIALOGEX templates.
// It is strict: anything it does not understand is a CResourceError naming
// the module and line, because a malformed resource is a programmer error
// that should surface at registration, not as a missing control later.
#include "platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/Controls.h"
#include "platform/Wnd.h"

namespace {

// Dialog template styles.
enum : DWORD {
    // Only the names of these values are used, through the lookup table below; DS_SHELLFONT is
    // DS_SETFONT | DS_FIXEDSYS (0x40 | 0x08).
    DS_ABSALIGN = 0x01,
    DS_SYSMODAL = 0x02,
    DS_3DLOOK = 0x04,
    DS_FIXEDSYS = 0x08,
    DS_NOFAILCREATE = 0x10,
    DS_SETFONT = 0x40,
    DS_MODALFRAME = 0x80,
    DS_SETFOREGROUND = 0x200,
    DS_CONTROL = 0x400,
    DS_CENTER = 0x800,
    DS_CENTERMOUSE = 0x1000,
    DS_CONTEXTHELP = 0x2000,
    DS_SHELLFONT = 0x48,
};

// Maps every style name the parser accepts to its bits, for STYLE, EXSTYLE and control styles
// alike. The function-local static is built once, on the first call. ParseControl also looks up
// its default style names here with at(), so each default named in the control table must have an
// entry, or at() throws std::out_of_range.
const std::unordered_map<std::string_view, DWORD>& StyleTable()
{
    static const std::unordered_map<std::string_view, DWORD> table = {
        // window styles
        {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
        {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
        {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
        // extended styles
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST}, {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        // dialog styles
        {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_3DLOOK", DS_3DLOOK},
        {"DS_FIXEDSYS", DS_FIXEDSYS}, {"DS_NOFAILCREATE", DS_NOFAILCREATE}, {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_SETFOREGROUND", DS_SETFOREGROUND}, {"DS_CONTROL", DS_CONTROL},
        {"DS_CENTER", DS_CENTER}, {"DS_CENTERMOUSE", DS_CENTERMOUSE}, {"DS_CONTEXTHELP", DS_CONTEXTHELP},
        {"DS_SHELLFONT", DS_SHELLFONT},
        // buttons
        {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
        {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_LEFT", BS_LEFT}, {"BS_RIGHT", BS_RIGHT},
        {"BS_CENTER", BS_CENTER}, {"BS_TOP", BS_TOP}, {"BS_BOTTOM", BS_BOTTOM}, {"BS_VCENTER", BS_VCENTER},
        {"BS_PUSHLIKE", BS_PUSHLIKE}, {"BS_MULTILINE", BS_MULTILINE}, {"BS_NOTIFY", BS_NOTIFY}, {"BS_FLAT", BS_FLAT},
        // statics
        {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
        {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
        {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
        {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
        {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_BITMAP", 0x0E}, {"SS_OWNERDRAW", 0x0D},
        {"SS_NOPREFIX", SS_NOPREFIX}, {"SS_NOTIFY", SS_NOTIFY}, {"SS_CENTERIMAGE", SS_CENTERIMAGE},
        {"SS_SUNKEN", SS_SUNKEN}, {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000},
        // edits
        {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
        {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
        {"ES_OEMCONVERT", ES_OEMCONVERT}, {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN},
        {"ES_NUMBER", ES_NUMBER},
        // list boxes
        {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_NOREDRAW", LBS_NOREDRAW},
        {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
        {"LBS_HASSTRINGS", LBS_HASSTRINGS}, {"LBS_USETABSTOPS", LBS_USETABSTOPS},
        {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT}, {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
        {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL}, {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL},
        {"LBS_STANDARD", LBS_STANDARD},
        // combo boxes
        {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
        {"CBS_OEMCONVERT", CBS_OEMCONVERT}, {"CBS_SORT", CBS_SORT}, {"CBS_HASSTRINGS", CBS_HASSTRINGS},
        {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT}, {"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL},
        // progress bars
        {"PBS_SMOOTH", PBS_SMOOTH}, {"PBS_VERTICAL", PBS_VERTICAL},
    };
    return table;
}

// Names whose value is a type code (several bits) rather than a flag: only one
// of each family is in effect, and NOT of one of them is meaningless.
bool IsTypeName(std::string_view name)
{
    // Built once, on the first call. The BS_, SS_ and CBS_ type codes are listed here; the ES_,
    // LBS_ and style flags are not.
    static const std::set<std::string_view> types = {
        "BS_PUSHBUTTON", "BS_DEFPUSHBUTTON", "BS_CHECKBOX", "BS_AUTOCHECKBOX", "BS_RADIOBUTTON", "BS_3STATE",
        "BS_AUTO3STATE", "BS_GROUPBOX", "BS_AUTORADIOBUTTON", "BS_OWNERDRAW", "SS_LEFT", "SS_CENTER", "SS_RIGHT",
        "SS_ICON", "SS_BLACKRECT", "SS_GRAYRECT", "SS_WHITERECT", "SS_BLACKFRAME", "SS_GRAYFRAME", "SS_WHITEFRAME",
        "SS_SIMPLE", "SS_LEFTNOWORDWRAP", "SS_ETCHEDFRAME", "SS_ETCHEDHORZ", "SS_ETCHEDVERT", "SS_BITMAP",
        "SS_OWNERDRAW", "CBS_SIMPLE", "CBS_DROPDOWN", "CBS_DROPDOWNLIST"};
    return types.count(name) != 0;
}

// One lexical token. line is the line on which the token starts, and value is filled only for
// Number tokens.
struct Token {
    enum Kind { End, Word, Number, String, Punct } kind = End;
    std::string text;  // word, decoded string, or the punctuation character
    long long value = 0;
    int line = 0;
};

// Tokenizer with a single token of lookahead. It keeps a raw cursor into the caller's text and
// does not copy it, so that text must outlive the Lexer. A null text is read as empty.
class Lexer {
public:
    Lexer(const char* text, std::string module) : m_p(text ? text : ""), m_module(std::move(module)) {}

    // Every parse error goes through here, so each message has the form "<module> resources, line
    // N: <what>".
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw CResourceError(m_module + " resources, line " + std::to_string(line) + ": " + what);
    }

    // Reads at most one token ahead. The returned reference is to m_tok, which the next Read
    // overwrites, so callers must not rely on it after a later Peek.
    const Token& Peek()
    {
        if (!m_peeked) {
            m_tok = Read();
            m_peeked = true;
        }
        return m_tok;
    }
    // Hands out a copy of the current token and clears the lookahead flag, so the next Peek reads
    // a fresh token.
    Token Next()
    {
        Peek();
        m_peeked = false;
        return m_tok;
    }
    bool TakePunct(char c)
    {
        const Token& t = Peek();
        // Indexing text[0] is valid because Read always stores exactly one character for a Punct
        // token.
        if (t.kind == Token::Punct && t.text[0] == c) {
            Next();
            return true;
        }
        return false;
    }
    // The comparison is exact and case-sensitive, so "begin" does not match "BEGIN".
    bool TakeWord(const char* w)
    {
        const Token& t = Peek();
        if (t.kind == Token::Word && t.text == w) {
            Next();
            return true;
        }
        return false;
    }
    void ExpectPunct(char c, const char* context)
    {
        // Found() describes the token that failed to match, because TakePunct left it unconsumed.
        if (!TakePunct(c))
            Fail(Peek().line, std::string("expected '") + c + "' " + context + Found());
    }
    // Accepts a numeric literal or one of a few symbolic ids. Any other word fails. The caller
    // does the range check.
    long long ExpectNumber(const char* what)
    {
        const Token& t = Peek();
        if (t.kind == Token::Number)
            return Next().value;
        if (t.kind == Token::Word) {
            // Each symbolic id resolves to the constant of the same name from the included
            // headers. No other macro names are known to the parser.
            static const std::unordered_map<std::string_view, int> ids = {
                {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDHELP", IDHELP}, {"IDC_STATIC", IDC_STATIC},
                {"IDYES", IDYES}, {"IDNO", IDNO}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE}};
            auto it = ids.find(t.text);
            if (it != ids.end()) {
                Next();
                return it->second;
            }
        }
        // Fail is [[noreturn]], so this function needs no return statement after it.
        Fail(t.line, std::string("expected ") + what + Found());
    }
    std::string ExpectString(const char* what)
    {
        if (Peek().kind != Token::String)
            Fail(Peek().line, std::string("expected ") + what + " (a quoted string)" + Found());
        return Next().text;
    }
    // Builds the ", found ..." tail of an error message. It does not show the contents of a string
    // token.
    std::string Found()
    {
        const Token& t = Peek();
        switch (t.kind) {
        case Token::End: return ", found the end of the text";
        case Token::String: return ", found a string";
        default: return ", found '" + t.text + "'";
        }
    }

private:
    // Chooses the token kind from its first character after the blanks. The line is recorded
    // before the token is consumed, so a token always carries its starting line.
    Token Read()
    {
        SkipBlanks();
        Token t;
        t.line = m_line;
        const char c = *m_p;
        // At the terminating NUL an End token comes back, and every later read returns End again.
        if (c == '\0')
            return t;
        if (c == '"')
            return ReadString();
        // A word starts with a letter or underscore and continues with letters, digits and
        // underscores.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const char* s = m_p;
            while (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_')
                ++m_p;
            t.kind = Token::Word;
            t.text.assign(s, m_p);
            return t;
        }
        // A sign belongs to a number only when a digit follows it directly. "-5" is one token, but
        // in "- 5" the '-' is rejected as an unexpected character.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '+') && std::isdigit(static_cast<unsigned char>(m_p[1])))) {
            const char* s = m_p;
            const bool neg = c == '-';
            if (c == '-' || c == '+')
                ++m_p;
            unsigned long long v = 0;
            int base = 10;
            // Only the 0x/0X prefix changes the base. A leading 0 does not mean octal, so "010"
            // reads as decimal 10. "0x" with no digit after it fails.
            if (m_p[0] == '0' && (m_p[1] == 'x' || m_p[1] == 'X')) {
                base = 16;
                m_p += 2;
                if (!std::isxdigit(static_cast<unsigned char>(*m_p)))
                    Fail(m_line, "malformed number '" + std::string(s, m_p) + "'");
            }
            while (base == 16 ? std::isxdigit(static_cast<unsigned char>(*m_p))
                              : std::isdigit(static_cast<unsigned char>(*m_p))) {
                const int d = std::isdigit(static_cast<unsigned char>(*m_p))
                                  ? *m_p - '0'
                                  : std::tolower(static_cast<unsigned char>(*m_p)) - 'a' + 10;
                v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
                // The overflow check runs after every digit and limits the magnitude to 32 bits.
                // 0xFFFFFFFF is accepted, while 0x100000000 fails on its ninth digit. A minus sign
                // then negates the magnitude, so "-1" gives -1.
                if (v > 0xFFFFFFFFull)
                    Fail(m_line, "number too large: '" + std::string(s, m_p + 1) + "'");
                ++m_p;
            }
            // C integer suffixes are skipped in any mix and number, so "10UL" reads as 10.
            while (*m_p == 'L' || *m_p == 'l' || *m_p == 'U' || *m_p == 'u')
                ++m_p;
            // Letters left after the digits and suffixes are rejected, so "12ab" and "0x1g" both
            // fail as malformed.
            if (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_')
                Fail(m_line, "malformed number '" + std::string(s, m_p + 1) + "'");
            t.kind = Token::Number;
            t.value = neg ? -static_cast<long long>(v) : static_cast<long long>(v);
            // text keeps the spelling from the source, sign and suffix included, for use in error
            // messages.
            t.text.assign(s, m_p);
            return t;
        }
        // Only these four punctuation characters are tokens. Anything else, such as '(' or a '#'
        // in the middle of a line, fails.
        if (c == ',' || c == '|' || c == '{' || c == '}') {
            ++m_p;
            t.kind = Token::Punct;
            t.text.assign(1, c);
            return t;
        }
        Fail(m_line, std::string("unexpected character '") + c + "'");
    }

    // A string must close on the line where it opened. Both "" and \" produce one quote character.
    Token ReadString()
    {
        Token t;
        t.kind = Token::String;
        t.line = m_line;
        ++m_p;  // opening quote
        for (;;) {
            const char c = *m_p;
            if (c == '\0' || c == '\n' || c == '\r')
                Fail(t.line, "string not closed before the end of the line");
            ++m_p;
            if (c == '"') {
                if (*m_p == '"') {  // "" is one quote
                    t.text += '"';
                    ++m_p;
                    continue;
                }
                return t;
            }
            if (c != '\\') {
                t.text += c;
                continue;
            }
            const char e = *m_p;
            if (e == '\0' || e == '\n' || e == '\r')
                Fail(t.line, "string not closed before the end of the line");
            ++m_p;
            switch (e) {
            case 'n': t.text += '\n'; break;
            case 'r': t.text += '\r'; break;
            case 't': t.text += '\t'; break;
            case 'a': t.text += '\a'; break;
            case '\\': t.text += '\\'; break;
            case '"': t.text += '"'; break;
            case '\'': t.text += '\''; break;
            // At most two hex digits are read, so "\x414" gives the byte 0x41 followed by the
            // character '4'.
            case 'x': {
                int v = 0, n = 0;
                while (n < 2 && std::isxdigit(static_cast<unsigned char>(*m_p))) {
                    const char h = *m_p++;
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                      ? h - '0'
                                      : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
                    ++n;
                }
                if (n == 0)
                    Fail(t.line, "\\x without hexadecimal digits in a string");
                t.text += static_cast<char>(v);
                break;
            }
            default:
                // Up to three octal digits are read, and the value is masked to one byte, so
                // "\101" is 65 and "\777" (511) becomes 0xFF.
                if (e >= '0' && e <= '7') {
                    int v = e - '0', n = 1;
                    while (n < 3 && *m_p >= '0' && *m_p <= '7') {
                        v = v * 8 + (*m_p++ - '0');
                        ++n;
                    }
                    t.text += static_cast<char>(v & 0xFF);
                } else {
                    Fail(t.line, std::string("unknown escape '\\") + e + "' in a string");
                }
            }
        }
    }

    void SkipBlanks()
    {
        for (;;) {
            const char c = *m_p;
            if (c == '\n') {
                ++m_line;
                ++m_p;
                m_atLineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_p;
            } else if (c == '/' && m_p[1] == '/') {
                while (*m_p && *m_p != '\n')
                    ++m_p;
            } else if (c == '/' && m_p[1] == '*') {
                // The start line is kept so that an unclosed comment is reported where it began,
                // not at the end of the text.
                const int start = m_line;
                m_p += 2;
                while (*m_p && !(m_p[0] == '*' && m_p[1] == '/')) {
                    if (*m_p == '\n')
                        ++m_line;
                    ++m_p;
                }
                if (!*m_p)
                    Fail(start, "comment not closed");
                m_p += 2;
            } else if (c == '#' && m_atLineStart) {
                while (*m_p && *m_p != '\n')
                    ++m_p;
            } else {
                m_atLineStart = false;
                return;
            }
        }
    }

    // m_p moves forward only. m_line counts from 1 and is incremented once per '\n'.
    const char* m_p;
    std::string m_module;
    int m_line = 1;
    bool m_atLineStart = true;
    bool m_peeked = false;
    Token m_tok;
};

// A style being built: bits plus the names in effect.
struct StyleSet {
    // bits is the style value that gets stored. names lists the style names in effect, which is
    // what HasStyle checks. Numeric style terms change only bits.
    DWORD bits = 0;
    std::vector<std::string> names;

    void Add(const std::string& name, DWORD value)
    {
        // A name is recorded only once, even if it is given twice.
        bits |= value;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    void Remove(const std::string& name, DWORD value)
    {
        // All bits of value are cleared, even bits that another name still in the list also sets.
        // A name with value 0 only leaves the list.
        bits &= ~value;
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
    bool Has(std::string_view name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};

// Parses one module's text into a CResourceModule. Parse moves the module out, so each Parser is
// meant for a single call to Parse.
class Parser {
public:
    // A null module name shows up as "?" in error messages but is stored as an empty name.
    Parser(const char* text, const char* module) : m_lex(text, module ? module : "?")
    {
        m_module.strName = module ? module : "";
    }

    // Top-level loop. It reads STRINGTABLE blocks, LANGUAGE statements and dialog templates until
    // the End token, and throws CResourceError at the first error.
    CResourceModule Parse()
    {
        for (;;) {
            const Token& t = m_lex.Peek();
            if (t.kind == Token::End)
                break;
            if (t.kind == Token::Word && t.text == "STRINGTABLE") {
                m_lex.Next();
                ParseStringTable();
            } else if (t.kind == Token::Word && t.text == "LANGUAGE") {
                // LANGUAGE takes two tokens separated by a comma ("LANGUAGE a, b"). Neither
                // token's kind is checked, and both are discarded.
                m_lex.Next();
                m_lex.Next();
                m_lex.ExpectPunct(',', "in LANGUAGE");
                m_lex.Next();
            } else if (t.kind == Token::Number || t.kind == Token::Word) {
                // Any other leading word or number is taken as a dialog id or name. ParseDialog
                // then requires DIALOG or DIALOGEX to follow it.
                ParseDialog();
            } else {
                m_lex.Fail(t.line, "expected STRINGTABLE or a dialog template" + m_lex.Found());
            }
        }
        return std::move(m_module);
    }

private:
    void SkipMemoryOptions()
    {
        static const char* const options[] = {"DISCARDABLE", "PRELOAD", "MOVEABLE", "PURE",
                                              "IMPURE",      "LOADONCALL", "FIXED"};
        // Repeats until a full pass takes nothing, so the options may appear in any order and may
        // repeat.
        for (bool again = true; again;) {
            again = false;
            for (const char* o : options)
                if (m_lex.TakeWord(o))
                    again = true;
        }
    }
    void ExpectBegin(const char* what)
    {
        // BEGIN and '{' are interchangeable, as are END and '}', so a block may open with one form
        // and close with the other.
        if (!m_lex.TakeWord("BEGIN") && !m_lex.TakePunct('{'))
            m_lex.Fail(m_lex.Peek().line, std::string("expected BEGIN of ") + what + m_lex.Found());
    }
    bool TakeEnd() { return m_lex.TakeWord("END") || m_lex.TakePunct('}'); }

    void ParseStringTable()
    {
        SkipMemoryOptions();
        ExpectBegin("STRINGTABLE");
        // Each entry is an id, an optional comma and a quoted string, repeated until END or '}'.
        while (!TakeEnd()) {
            const int line = m_lex.Peek().line;
            const long long id = m_lex.ExpectNumber("a string id or END");
            // Symbolic ids from ExpectNumber are also accepted here, as long as their values fall
            // within 0..65535.
            if (id < 0 || id > 0xFFFF)
                m_lex.Fail(line, "string id " + std::to_string(id) + " out of range 0..65535");
            m_lex.TakePunct(',');
            const std::string what = "the text of string " + std::to_string(id);
            std::string text = m_lex.ExpectString(what.c_str());
            // Ids must be unique within one module. The same id in two modules is allowed, and the
            // chain's search order decides which one is found.
            if (!m_module.strings.emplace(static_cast<UINT>(id), CString(std::move(text))).second)
                m_lex.Fail(line, "string id " + std::to_string(id) + " defined twice");
        }
    }

    // One term of a style expression. value is 0 for a name that is unknown but allowed, and line
    // is used to report errors on the term itself.
    struct StyleOp {
        bool bNot;
        std::string name;  // empty for a number
        DWORD value;
        int line;
    };

    // expr := term ('|' term)* ; term := [NOT] (NAME | number)
    std::vector<StyleOp> ParseStyle(bool bAllowUnknown, const std::string& what)
    {
        // Next() consumes the term whatever its kind, so a missing style reports the token found
        // in its place. A numeric term is cast to DWORD, so -1 sets every bit.
        std::vector<StyleOp> ops;
        do {
            const bool bNot = m_lex.TakeWord("NOT");
            const Token t = m_lex.Next();
            if (t.kind == Token::Number) {
                ops.push_back({bNot, std::string(), static_cast<DWORD>(t.value), t.line});
                continue;
            }
            if (t.kind != Token::Word)
                m_lex.Fail(t.line, "expected a style name in " + what + ", found " +
                                       (t.kind == Token::String ? std::string("a string")
                                        : t.kind == Token::End  ? std::string("the end of the text")
                                                                : "'" + t.text + "'"));
            const auto& table = StyleTable();
            auto it = table.find(t.text);
            DWORD value = 0;
            if (it != table.end())
                value = it->second;
            else if (!bAllowUnknown)
                m_lex.Fail(t.line, "unknown style '" + t.text + "' in " + what);
            ops.push_back({bNot, t.text, value, t.line});
        } while (m_lex.TakePunct('|'));
        return ops;
    }

    // Terms are applied left to right, so "WS_BORDER | NOT WS_BORDER" ends without WS_BORDER. A
    // numeric term changes bits without touching names.
    static void Apply(StyleSet& style, const std::vector<StyleOp>& ops)
    {
        for (const StyleOp& op : ops) {
            if (op.name.empty())
                style.bits = op.bNot ? (style.bits & ~op.value) : (style.bits | op.value);
            else if (op.bNot)
                style.Remove(op.name, op.value);
            else
                style.Add(op.name, op.value);
        }
    }

    // Parses "<id or name> DIALOG[EX] x, y, cx, cy [, helpid]", then its statements, then the
    // control list, and appends the result to the module. The duplicate checks run only after the
    // whole body has been read.
    void ParseDialog()
    {
        CDialogTemplate dlg;
        dlg.strModule = m_module.strName;
        const Token head = m_lex.Next();
        const int line = head.line;
        // Id 0 is rejected, so nID == 0 can mark a named dialog. Both FindDialog overloads rely on
        // this.
        if (head.kind == Token::Number) {
            if (head.value <= 0 || head.value > 0xFFFF)
                m_lex.Fail(line, "dialog id " + head.text + " out of range 1..65535");
            dlg.nID = static_cast<UINT>(head.value);
        } else {
            // A word here becomes the name as written. Even IDOK is stored as the name "IDOK" and
            // is not resolved to a number.
            dlg.strName = head.text;
        }
        if (!m_lex.TakeWord("DIALOG") && !m_lex.TakeWord("DIALOGEX"))
            m_lex.Fail(m_lex.Peek().line,
                       "expected DIALOG after '" + head.text + "' (only dialogs and string tables are supported)" +
                           m_lex.Found());
        SkipMemoryOptions();
        dlg.rect = ParseRect("the dialog's position and size");
        // The extra DIALOGEX help id is parsed and discarded. It is also accepted after a plain
        // DIALOG.
        if (m_lex.TakePunct(','))  // DIALOGEX help id
            m_lex.ExpectNumber("the dialog's help id");

        StyleSet style;
        StyleSet exStyle;
        // These are the defaults for a dialog that has no STYLE statement.
        style.Add("WS_POPUP", WS_POPUP);
        style.Add("WS_BORDER", WS_BORDER);
        style.Add("WS_SYSMENU", WS_SYSMENU);
        bool bStyleGiven = false;
        for (;;) {
            const Token& t = m_lex.Peek();
            // Only the word BEGIN ends the statement list. A '{' is rejected here because it is
            // not a word.
            if (t.kind != Token::Word)
                m_lex.Fail(t.line, "expected a dialog statement or BEGIN" + m_lex.Found());
            if (t.text == "BEGIN")
                break;
            const std::string kw = m_lex.Next().text;
            if (kw == "STYLE") {
                // Only the first STYLE resets the set, and later STYLE statements add to it. A
                // CAPTION placed before the first STYLE loses its WS_CAPTION in that reset.
                if (!bStyleGiven) {  // an explicit STYLE replaces the defaults
                    style = StyleSet();
                    bStyleGiven = true;
                }
                Apply(style, ParseStyle(false, "STYLE"));
            } else if (kw == "EXSTYLE") {
                Apply(exStyle, ParseStyle(false, "EXSTYLE"));
            } else if (kw == "CAPTION") {
                dlg.strCaption = m_lex.ExpectString("the caption");
                // A caption always brings WS_CAPTION, after any STYLE already read.
                style.Add("WS_CAPTION", WS_CAPTION);
            } else if (kw == "FONT") {
                dlg.nPointSize = static_cast<int>(m_lex.ExpectNumber("the font size"));
                m_lex.ExpectPunct(',', "after the font size");
                dlg.strFaceName = m_lex.ExpectString("the font face");
                // The extra DIALOGEX font values are parsed and discarded.
                while (m_lex.TakePunct(','))  // DIALOGEX weight, italic, charset
                    m_lex.ExpectNumber("a font attribute");
            } else {
                m_lex.Fail(t.line, "unsupported dialog statement '" + kw + "'");
            }
        }
        ExpectBegin("the dialog");
        while (!TakeEnd())
            dlg.items.push_back(ParseControl());
        dlg.dwStyle = style.bits;
        dlg.styleNames = std::move(style.names);
        dlg.dwExStyle = exStyle.bits;
        // Control ids must be unique within a dialog, except IDC_STATIC, which any number of
        // labels may share. The error points at the second control that uses the id.
        std::set<int> ids;
        for (const auto& item : dlg.items)
            if (item.nID != IDC_STATIC && !ids.insert(item.nID).second)
                m_lex.Fail(item.nLine, "control id " + std::to_string(item.nID) + " used twice in dialog " +
                                           DialogLabel(dlg));
        // Numeric dialogs are compared by id and named dialogs by name, so a numeric and a named
        // dialog never clash. Only dialogs of this module are checked.
        for (const auto& d : m_module.dialogs)
            if ((dlg.nID && d.nID == dlg.nID) || (!dlg.nID && d.strName == dlg.strName))
                m_lex.Fail(line, "dialog " + DialogLabel(dlg) + " defined twice");
        m_module.dialogs.push_back(std::move(dlg));
    }

    // Gives the id as text for a numeric dialog, or the name otherwise, for error messages.
    static std::string DialogLabel(const CDialogTemplate& dlg)
    {
        return dlg.nID ? std::to_string(dlg.nID) : std::string(dlg.strName.GetString());
    }

    // Reads x, y, width and height and converts them to left, top, right and bottom. For example,
    // 10, 20, 50, 14 gives (10, 20, 60, 34). Each value must fit in a signed 16-bit range, so the
    // sums always fit in an int.
    CRect ParseRect(const char* what)
    {
        long long v[4];
        for (int i = 0; i < 4; ++i) {
            if (i)
                m_lex.ExpectPunct(',', (std::string("in ") + what).c_str());
            const int line = m_lex.Peek().line;
            v[i] = m_lex.ExpectNumber(what);
            if (v[i] < -32768 || v[i] > 32767)
                m_lex.Fail(line, std::string("value out of range in ") + what);
        }
        return CRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[0] + v[2]),
                     static_cast<int>(v[1] + v[3]));
    }

    // Describes one control statement: its keyword, window class ("" for CONTROL, which names its
    // own class), whether a text string comes first, the default style names, and whether those
    // type codes are locked.
    struct Kind {
        const char* statement;
        const char* cls;
        bool hasText;
        std::vector<const char*> defaults;  // names of the default style
        bool typeFixed;                      // the statement's type bits cannot be changed
    };

    // Parses one control line. The generic CONTROL form is "text, id, class, style, rect". Every
    // other statement is "[text,] id, rect [, style]". Both forms may end with ", exstyle [,
    // helpid]".
    CDlgItemTemplate ParseControl()
    {
        static const Kind kinds[] = {
            {"PUSHBUTTON", "Button", true, {"BS_PUSHBUTTON", "WS_TABSTOP"}, true},
            {"DEFPUSHBUTTON", "Button", true, {"BS_DEFPUSHBUTTON", "WS_TABSTOP"}, true},
            {"CHECKBOX", "Button", true, {"BS_CHECKBOX", "WS_TABSTOP"}, true},
            {"AUTOCHECKBOX", "Button", true, {"BS_AUTOCHECKBOX", "WS_TABSTOP"}, true},
            {"STATE3", "Button", true, {"BS_3STATE", "WS_TABSTOP"}, true},
            {"AUTO3STATE", "Button", true, {"BS_AUTO3STATE", "WS_TABSTOP"}, true},
            {"RADIOBUTTON", "Button", true, {"BS_RADIOBUTTON", "WS_TABSTOP"}, true},
            {"AUTORADIOBUTTON", "Button", true, {"BS_AUTORADIOBUTTON", "WS_TABSTOP"}, true},
            {"GROUPBOX", "Button", true, {"BS_GROUPBOX"}, true},
            {"LTEXT", "Static", true, {"SS_LEFT", "WS_GROUP"}, true},
            {"CTEXT", "Static", true, {"SS_CENTER", "WS_GROUP"}, true},
            {"RTEXT", "Static", true, {"SS_RIGHT", "WS_GROUP"}, true},
            {"EDITTEXT", "Edit", false, {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}, false},
            {"LISTBOX", "ListBox", false, {"LBS_NOTIFY", "WS_BORDER"}, false},
            {"COMBOBOX", "ComboBox", false, {"CBS_SIMPLE", "WS_TABSTOP"}, false},
            {"CONTROL", "", true, {}, false},
        };
        const Token t = m_lex.Next();
        const Kind* kind = nullptr;
        if (t.kind == Token::Word)
            for (const Kind& k : kinds)
                if (t.text == k.statement)
                    kind = &k;
        if (!kind)
            m_lex.Fail(t.line, "expected a control statement or END, found " +
                                   (t.kind == Token::End      ? std::string("the end of the text")
                                    : t.kind == Token::String ? std::string("a string")
                                                              : "'" + t.text + "'"));
        CDlgItemTemplate item;
        item.nLine = t.line;
        item.strStatement = kind->statement;
        const std::string where = std::string(kind->statement) + " at line " + std::to_string(t.line);
        if (kind->hasText) {
            item.strText = m_lex.ExpectString(("the text of " + where).c_str());
            m_lex.ExpectPunct(',', ("after the text of " + where).c_str());
        }
        // Symbolic ids such as IDOK are accepted. The value is stored as an int without a range
        // check.
        item.nID = static_cast<int>(m_lex.ExpectNumber(("the control id of " + where).c_str()));
        m_lex.ExpectPunct(',', ("after the control id of " + where).c_str());

        StyleSet style;
        StyleSet exStyle;
        // Every control starts with WS_CHILD and WS_VISIBLE. A given "NOT WS_VISIBLE" can still
        // remove them.
        style.Add("WS_CHILD", WS_CHILD);
        style.Add("WS_VISIBLE", WS_VISIBLE);
        const auto& table = StyleTable();
        if (std::string(kind->statement) == "CONTROL") {
            item.strClass = m_lex.ExpectString(("the class name of " + where).c_str());
            m_lex.ExpectPunct(',', ("after the class name of " + where).c_str());
            static const char* const known[] = {"Button", "Edit", "Static", "ListBox", "ComboBox",
                                                "msctls_progress32"};
            bool bKnown = false;
            // Known classes are matched without regard to case and stored in the spelling from
            // this list, so "button" becomes "Button".
            for (const char* k : known)
                if (item.strClass.CompareNoCase(k) == 0) {
                    item.strClass = k;
                    bKnown = true;
                }
            // For a class not in the list, unknown style names are allowed. They add no bits, but
            // their names are kept so that HasStyle can find them.
            Apply(style, ParseStyle(!bKnown, "the style of " + where));
            m_lex.ExpectPunct(',', ("after the style of " + where).c_str());
            item.rect = ParseRect(("the rectangle of " + where).c_str());
        } else {
            item.strClass = kind->cls;
            item.rect = ParseRect(("the rectangle of " + where).c_str());
            std::vector<StyleOp> given;
            if (m_lex.TakePunct(','))
                given = ParseStyle(false, "the style of " + where);
            // The statement's defaults, then what was given; a given type
            // code replaces the default one where the statement allows it.
            bool bGivenType = false;
            // A type name counts as given even when it carries NOT. Statements with locked types
            // reject it, so "PUSHBUTTON ..., BS_CHECKBOX" fails.
            for (const StyleOp& op : given)
                if (!op.name.empty() && IsTypeName(op.name)) {
                    if (kind->typeFixed)
                        m_lex.Fail(op.line, "style " + op.name + " cannot be given to " + where);
                    bGivenType = true;
                }
            // When a type was given, the default type code is left out. For example, COMBOBOX with
            // CBS_DROPDOWNLIST adds only WS_TABSTOP from the defaults and then CBS_DROPDOWNLIST,
            // without CBS_SIMPLE.
            for (const char* d : kind->defaults)
                if (!(bGivenType && IsTypeName(d)))
                    style.Add(d, table.at(d));
            Apply(style, given);
        }
        if (m_lex.TakePunct(',')) {
            // The extended style and the DIALOGEX help id are optional trailing fields. The help
            // id is discarded.
            Apply(exStyle, ParseStyle(false, "the extended style of " + where));
            if (m_lex.TakePunct(','))  // DIALOGEX help id
                m_lex.ExpectNumber("the control's help id");
        }
        item.dwStyle = style.bits;
        item.styleNames = std::move(style.names);
        item.dwExStyle = exStyle.bits;
        return item;
    }

    Lexer m_lex;
    CResourceModule m_module;
};

}  // namespace

// Checks the recorded style names, not the bits. A style set by a numeric term, or cleared with
// NOT, is judged by the name list alone.
BOOL CDlgItemTemplate::HasStyle(const char* lpszName) const
{
    return std::find(styleNames.begin(), styleNames.end(), lpszName) != styleNames.end();
}

// Returns the first item with the id. Since IDC_STATIC may repeat, only the first such label can
// be found this way.
const CDlgItemTemplate* CDialogTemplate::FindItem(int nItemID) const
{
    for (const auto& item : items)
        if (item.nID == nItemID)
            return &item;
    return nullptr;
}

const CDialogTemplate* CResourceModule::FindDialog(UINT nID) const
{
    // Id 0 never matches, because named dialogs are the ones stored with nID 0.
    for (const auto& d : dialogs)
        if (d.nID == nID && nID != 0)
            return &d;
    return nullptr;
}

const CDialogTemplate* CResourceModule::FindDialog(LPCTSTR lpszName) const
{
    if (!lpszName)
        return nullptr;
    // Only named dialogs are searched, so a name never matches a numeric dialog.
    for (const auto& d : dialogs)
        if (d.nID == 0 && d.strName == lpszName)
            return &d;
    return nullptr;
}

// Throws CResourceError at the first error. Nothing is returned, and so nothing can be registered,
// from a partly parsed text.
CResourceModule AfxParseResources(const char* lpszText, const char* lpszModuleName)
{
    return Parser(lpszText, lpszModuleName).Parse();
}

void AfxRegisterResources(const char* lpszText, const char* lpszModuleName)
{
    // Libraries are appended, so an earlier library wins over a later one, and every host module
    // wins over all of them.
    CResourceChain::Get().AddLibrary(AfxParseResources(lpszText, lpszModuleName));
}

void AfxRegisterHostResources(const char* lpszText, const char* lpszModuleName)
{
    // Hosts go to the front, so the most recently added host module is searched first.
    CResourceChain::Get().AddHost(AfxParseResources(lpszText, lpszModuleName));
}

BOOL AfxLoadString(UINT nID, CString& rString)
{
    if (const CString* s = CResourceChain::Get().FindString(nID)) {
        rString = *s;
        return TRUE;
    }
    // On a miss the output is emptied rather than left holding its old contents.
    rString.Empty();
    return FALSE;
}

const CDialogTemplate* AfxFindDialogTemplate(UINT nID)
{
    return CResourceChain::Get().FindDialog(nID);
}

const CDialogTemplate* AfxFindDialogTemplate(LPCTSTR lpszName)
{
    return CResourceChain::Get().FindDialog(lpszName);
}

// A single function-local static chain, created on first use, serves all the Afx lookup functions.
CResourceChain& CResourceChain::Get()
{
    static CResourceChain chain;
    return chain;
}

// The names come out in search order: host modules first, newest first, then libraries in the
// order they were added.
std::vector<CString> CResourceChain::ModuleNames() const
{
    std::vector<CString> names;
    for (const auto& m : m_state.host)
        names.push_back(m.strName);
    for (const auto& m : m_state.library)
        names.push_back(m.strName);
    return names;
}

void CResourceChain::Clear()
{
    // This destroys the modules that earlier lookups returned pointers into, so those pointers
    // must not be used afterwards.
    m_state.host.clear();
    m_state.library.clear();
}

void CResourceChain::AddHost(CResourceModule module)
{
    m_state.host.push_front(std::move(module));
}

void CResourceChain::AddLibrary(CResourceModule module)
{
    m_state.library.push_back(std::move(module));
}

const CString* CResourceChain::FindString(UINT nID) const
{
    // The host modules are searched before the libraries, and the first module that has the id
    // wins. The pointer refers to the string inside the stored module.
    for (const auto* list : {&m_state.host, &m_state.library})
        for (const auto& m : *list) {
            auto it = m.strings.find(nID);
            if (it != m.strings.end())
                return &it->second;
        }
    return nullptr;
}

const CDialogTemplate* CResourceChain::FindDialog(UINT nID) const
{
    // Uses the same search order as FindString, with each module's own lookup, which skips named
    // dialogs.
    for (const auto* list : {&m_state.host, &m_state.library})
        for (const auto& m : *list)
            if (const CDialogTemplate* d = m.FindDialog(nID))
                return d;
    return nullptr;
}

const CDialogTemplate* CResourceChain::FindDialog(LPCTSTR lpszName) const
{
    // Uses the same search order, and only named dialogs are compared.
    for (const auto* list : {&m_state.host, &m_state.library})
        for (const auto& m : *list)
            if (const CDialogTemplate* d = m.FindDialog(lpszName))
                return d;
    return nullptr;
}

BOOL CString::LoadString(UINT nID)
{
    // Goes through the whole resource chain, and leaves the string empty when the id is not found.
    return AfxLoadString(nID, *this);
}
