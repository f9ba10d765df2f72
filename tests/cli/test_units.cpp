// The command's helpers: JSON strings, FORMAT arguments, the progress line.
#include "cli/CliBackend.h"
#include "cli/FormatArg.h"
#include "cli/Json.h"

#include <gtest/gtest.h>

namespace
{

TEST(JsonQuote, PassesUtf8ThroughAndEscapesEverythingElse)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xac", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xac\""},
        {"\xe9t\xe9", "\"\\u00e9t\\u00e9\""},                  // Latin-1 bytes
        {"\xc3", "\"\\u00c3\""},                               // truncated sequence
        {"\xc3\x28", "\"\\u00c3(\""},                          // bad continuation
        {"\xc0\xaf", "\"\\u00c0\\u00af\""},                    // overlong
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},         // surrogate
        {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // above U+10FFFF
        {"\xff\xfe", "\"\\u00ff\\u00fe\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonWriter::Quote(c.in), c.out) << c.in;
}

TEST(JsonWriter, PlacesCommasAndNesting)
{
    JsonWriter json;
    json.BeginArray();
    // Member("a", 1) stands for Key then Int; commas appear only between siblings, never after an
    // opening bracket.
    json.BeginObject().Member("a", 1).Key("b").Null().Key("c").BeginArray().String("x").Bool(true).EndArray().EndObject();
    json.BeginObject().EndObject();
    json.Int(-5);
    json.EndArray();
    EXPECT_EQ(json.Text(), "[{\"a\":1,\"b\":null,\"c\":[\"x\",true]},{},-5]");
}

TEST(FormatArg, IndexNameOrAlias)
{
    struct Case
    {
        const char* text;
        int index;
    };
    // Numbers count only as whole digits from 0 to 27, names ignore case, and "abi" reaches row 0
    // by name. The catalogue has two rows called DNAStar, so the bare name gives 7 and only the
    // alias "dnastar-fasta" reaches 26.
    const Case cases[] = {
        {"0", 0},          {"27", 27},        {"28", -1},     {"-1", -1},         {"3x", -1},
        {"", -1},          {"FASTA", 3},      {"fasta", 3},   {"fasta-strict", 27}, {"FASTA (Strict)", 27},
        {"phylip interleaved", 18},           {"PHYLIP", 18}, {"genbank", 9},     {"GenBank", 9},
        {"sequin", 4},     {"ibi", 13},       {"IBI/Pustell", 13}, {"dnastar", 7}, {"dnastar-fasta", 26},
        {"DNAStar", 7},    {"dnasis", 6},     {"clustal", 2}, {"msf", 16},        {"nexus", 17},
        {"treecon", 24},   {"pir", 20},       {"embl", 8},    {"swissprot", 23},  {"Swiss-Prot", 23},
        {"gde", 12},       {"dcse", 5},       {"macaw", 15},  {"strider", 22},    {"strider-binary", 25},
        {"abi", 0},        {"scf", 21},       {"nonsense", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFormatArg(c.text), c.index) << c.text;
    // FormatAlias maps back from an index to its lowercase alias.
    EXPECT_EQ(FormatAlias(27), "fasta-strict");
    EXPECT_EQ(FormatAlias(9), "genbank");
}

// A popup shaped like a progress window: text 11, bar 12, Cancel 10.
struct FakeProgress
{
    FakeProgress()
    {
        wnd.CreateEx(0, "P", "Reading [40%]", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 390, 130, nullptr, nullptr);
        text.Create("Reading file a.gb\nmore", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 11);
        bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 12);
        cancel.Create(" Cancel ", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 10);
        // A range of 0 to 200 makes SetPos(80) show 40% and SetPos(100) 50%.
        bar.SetRange32(0, 200);
    }
    CWnd wnd;
    CStatic text;
    CProgressCtrl bar;
    CButton cancel;
};

TEST(ProgressLine, RendersLabelBarAndPercentage)
{
    HeadlessBackend plain;
    ScopedBackend use(plain);
    FakeProgress p;
    p.bar.SetPos(80);
    const std::string line = CliBackend::RenderProgressLine(p.wnd, 60);
    // Only the text's first line becomes the label, and the 20-cell bar has 8 cells filled for
    // 40%.
    EXPECT_EQ(line, "Reading file a.gb [########------------]  40%");
    EXPECT_LE(line.size(), 60u);
    // Narrow terminals cut the label, never the bar.
    const std::string narrow = CliBackend::RenderProgressLine(p.wnd, 30);
    EXPECT_LE(narrow.size(), 30u);
    EXPECT_NE(narrow.find("]  40%"), std::string::npos);
    // A hidden window, or one without the text and bar children, renders as an empty line.
    p.wnd.ShowWindow(SW_HIDE);
    EXPECT_EQ(CliBackend::RenderProgressLine(p.wnd, 60), "");
    CWnd other;
    other.CreateEx(0, "X", "x", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
    EXPECT_EQ(CliBackend::RenderProgressLine(other, 60), "");
}

TEST(ProgressLine, DrawsInPlaceAndPrintsMessageBoxes)
{
    std::string err;
    // The sink collects what would go to standard error. The second argument marks a terminal
    // (false in the next test draws nothing), and 60 is the width.
    CliBackend ui([&](const std::string& s) { err += s; }, true, 60);
    ScopedBackend use(ui);
    {
        FakeProgress p;
        p.bar.SetPos(100);
        // SetPos alone redraws: the line starts with a carriage return and ends with ESC [K, which
        // clears the rest of the row.
        EXPECT_NE(err.find("\r"), std::string::npos);
        EXPECT_NE(err.rfind("]  50%\x1b[K"), std::string::npos);
        err.clear();
        AfxMessageBox("Something failed", MB_OK | MB_ICONSTOP);
    }
    // The line is erased before the message, which ends with a line feed.
    EXPECT_EQ(err.substr(0, 4), "\r\x1b[K");
    EXPECT_NE(err.find(std::string(AfxGetAppName()) + ": Something failed\n"), std::string::npos);
}

TEST(ProgressLine, NothingDrawnWhenNotATerminal)
{
    std::string err;
    CliBackend ui([&](const std::string& s) { err += s; }, false, 80);
    ScopedBackend use(ui);
    FakeProgress p;
    p.bar.SetPos(150);
    EXPECT_EQ(err, "");
    ui.DoMessageBox(nullptr, "text", "Caption", 0, 0);
    EXPECT_EQ(err, "Caption: text\n");
    err.clear();
    // A name from a file may carry terminal escapes.
    ui.DoMessageBox(nullptr, "bad name \x1b[2J\rX\x7f\nline two\tend\r\n", "Caption", 0, 0);
    EXPECT_EQ(err, "Caption: bad name \\x1B[2J\\x0DX\\x7F\nline two\tend\n");
}

}  // namespace
