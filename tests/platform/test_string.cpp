// CString: printf-exact formatting, clamping extraction, editing and search.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "platform/afx.h"

namespace {

// The separate declaration carries the printf format attribute, so the compiler checks each call's
// arguments against its format string as it does for printf.
std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...)
{
    // Every output built here stays far below 4096 bytes, so the count vsnprintf returns is
    // exactly the number of characters written into buf.
    char buf[4096];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // The string is built from the returned count rather than from the terminator, e.g. "%5d" with
    // 42 gives n = 5 and the text "   42".
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

// Each case formats the same format and arguments twice, once through CString::Format and once
// through vsnprintf, so any difference in flags, widths, precisions, length modifiers or star
// arguments shows up as a byte mismatch.
TEST(CStringFormat, MatchesPrintfByteForByte)
{
    struct Case {
        CString got;
        std::string want;
    };
    // The generic lambda forwards any argument list to Format on a fresh CString, so each case
    // fits in one expression beside its Printf twin.
    auto fmt = [](auto... args) {
        CString s;
        s.Format(args...);
        return s;
    };
    // "%-17.11s" cuts the 16-letter text to 11 letters and pads it on the right to 17, and pads
    // "short" with 12 spaces. "%5d%7d" with 123456 and 12345678 shows that widths are minimums and
    // never truncate. In "%*d" the width 6 comes from an argument. The last two cases have no
    // conversions at all, and the empty format gives the empty string.
    const Case cases[] = {
        {fmt("%-17.11s|", "ABCDEFGHIJKLMNOP"), Printf("%-17.11s|", "ABCDEFGHIJKLMNOP")},
        {fmt("%-17.11s|", "short"), Printf("%-17.11s|", "short")},
        {fmt("%5d%7d", 42, -1234567), Printf("%5d%7d", 42, -1234567)},
        {fmt("%5d%7d", 123456, 12345678), Printf("%5d%7d", 123456, 12345678)},
        {fmt("%.6s~%d", "sequence_name", 7), Printf("%.6s~%d", "sequence_name", 7)},
        {fmt("%c%%%-4c|", 'A', 'b'), Printf("%c%%%-4c|", 'A', 'b')},
        {fmt("%08.3f %e %g", 3.14159, 1234.5, 0.0001), Printf("%08.3f %e %g", 3.14159, 1234.5, 0.0001)},
        {fmt("%lu %ld %x %X %o", 4000000000UL, -5L, 255u, 255u, 8u),
         Printf("%lu %ld %x %X %o", 4000000000UL, -5L, 255u, 255u, 8u)},
        {fmt("%*d|%-*s|", 6, 12, 4, "ab"), Printf("%*d|%-*s|", 6, 12, 4, "ab")},
        {fmt("no conversions"), "no conversions"},
        {fmt(""), ""},
    };
    // Comparing str() with a std::string checks the length as well as the bytes.
    for (const Case& c : cases)
        EXPECT_EQ(c.got.str(), c.want);
}

// Format accepts a CString, a const CString, a cast LPCTSTR and a std::string wherever %s appears,
// and GetLength feeds %d. "%-10s" pads the six letters of "HUMHBB" with four spaces.
TEST(CStringFormat, TakesCStringAndStdStringArgumentsEitherWay)
{
    CString name("HUMHBB");
    const CString cname("X");
    std::string std_name = "std";
    CString s;
    s.Format("%-10s|%s|%s|%s|%d", name, (LPCTSTR)name, cname, std_name, name.GetLength());
    EXPECT_EQ(s, "HUMHBB    |HUMHBB|X|std|6");
    // The format itself may be a CString, and the target one of the arguments.
    CString f = "%s-%s";
    // s is both the target and an argument, so Format must read its old text before replacing it:
    // "%s-%s" gives the previous line, a dash and "z".
    s.Format(f, s, "z");
    EXPECT_EQ(s, "HUMHBB    |HUMHBB|X|std|6-z");
    // Temporaries live until Format has copied them.
    s.Format("%s|%s|%.2s", name.Left(3), std::string("tmp"), name + "!");
    EXPECT_EQ(s, "HUM|tmp|HU");
}

TEST(CStringFormat, LongOutputIsNotTruncated)
{
    // The 100000 q's plus '>', '<' and '5' make 100003 characters, far beyond a fixed buffer such
    // as the 4096 bytes of Printf, so Format has to size its storage to the result.
    std::string big(100000, 'q');
    CString s;
    s.Format(">%s<%d", big.c_str(), 5);
    ASSERT_EQ(s.GetLength(), 100003);
    EXPECT_EQ(s.Right(3), "q<5");
    // AppendFormat adds "007" after the existing text; the last five characters span the old end
    // "<5" and the new "007".
    s.AppendFormat("%03d", 7);
    EXPECT_EQ(s.Right(5), "<5007");
}

// Extraction clamps instead of failing. A negative start counts as 0, a start at or past the
// length gives "", and a negative count gives "". A count running past the end stops at the end.
// For example, Mid(-2, 3) starts at 0 and yields "ABC", and Mid(4, 10) takes only the remaining
// "EF".
TEST(CStringExtract, MidLeftRightClampAtAndPastTheEnds)
{
    const CString s("ABCDEF");
    struct Case {
        CString got;
        const char* want;
    };
    const Case cases[] = {
        {s.Mid(0), "ABCDEF"},      {s.Mid(2), "CDEF"},         {s.Mid(6), ""},
        {s.Mid(7), ""},            {s.Mid(-3), "ABCDEF"},      {s.Mid(1, 2), "BC"},
        {s.Mid(4, 10), "EF"},      {s.Mid(6, 1), ""},          {s.Mid(100, 5), ""},
        {s.Mid(-2, 3), "ABC"},     {s.Mid(2, -1), ""},         {s.Mid(0, 0), ""},
        {s.Left(0), ""},           {s.Left(3), "ABC"},         {s.Left(6), "ABCDEF"},
        {s.Left(99), "ABCDEF"},    {s.Left(-1), ""},           {s.Right(0), ""},
        {s.Right(2), "EF"},        {s.Right(6), "ABCDEF"},     {s.Right(99), "ABCDEF"},
        {s.Right(-4), ""},         {CString().Mid(0, 3), ""},  {CString().Right(1), ""},
    };
    // The indexed loop lets each failure message name its case by its position in the table.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// Reads outside [0, length) return NUL, both through GetAt and through operator[] with a size_t.
// SetAt changes one byte only when its index lies inside the string.
TEST(CStringExtract, GetAtAndIndexOutsideTheStringAreNul)
{
    CString s("AB");
    EXPECT_EQ(s.GetAt(1), 'B');
    EXPECT_EQ(s[0], 'A');
    EXPECT_EQ(s.GetAt(2), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s[size_t{5}], '\0');
    s.SetAt(5, 'x');  // ignored
    s.SetAt(0, 'z');
    EXPECT_EQ(s, "zB");
}

// Positions are zero-based. A start past the end returns -1, and a negative start searches from 0.
// Find("CGT", 2) skips the match at 1 and returns 6. The empty needle matches at 0, and FindOneOf
// with an empty set finds nothing. SpanIncluding("CA") returns the leading run made only of those
// letters, "AC". SpanExcluding returns the text before the first listed character, or the whole
// string when none of them occurs.
TEST(CStringSearch, FindReverseFindFindOneOfSpan)
{
    const CString s("ACGT-ACGT");
    EXPECT_EQ(s.Find('G'), 2);
    EXPECT_EQ(s.Find('G', 3), 7);
    EXPECT_EQ(s.Find('G', 8), -1);
    EXPECT_EQ(s.Find('G', 99), -1);
    EXPECT_EQ(s.Find('A', -5), 0);
    EXPECT_EQ(s.Find("CGT", 2), 6);
    EXPECT_EQ(s.Find("TT"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.ReverseFind('A'), 5);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    EXPECT_EQ(s.FindOneOf("-T"), 3);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
    EXPECT_EQ(s.FindOneOf(""), -1);
    EXPECT_EQ(s.SpanIncluding("CA"), "AC");
    EXPECT_EQ(s.SpanExcluding("-"), "ACGT");
    EXPECT_EQ(s.SpanExcluding("!"), s);
}

TEST(CStringEdit, TrimCaseReplaceRemoveInsertDelete)
{
    // Trim without arguments strips spaces, tabs, CR, LF, VT and FF at the chosen end. Given a
    // char or a set, it strips only those: TrimRight("xy") removes "yx" from "xyabyx".
    CString s(" \t\r\n seq 1 \v\f ");
    EXPECT_EQ(CString(s).TrimLeft(), "seq 1 \v\f ");
    EXPECT_EQ(CString(s).TrimRight(), " \t\r\n seq 1");
    EXPECT_EQ(CString(s).Trim(), "seq 1");
    EXPECT_EQ(CString("xxabxx").TrimLeft('x'), "abxx");
    EXPECT_EQ(CString("xyabyx").TrimRight("xy"), "xyab");
    EXPECT_EQ(CString("   ").Trim(), "");

    // Case mapping changes only ASCII letters; the byte \xe9 comes back unchanged.
    EXPECT_EQ(CString("aBc-\xe9z").MakeUpper(), "ABC-\xe9Z");
    EXPECT_EQ(CString("AbC").MakeLower(), "abc");

    CString r("a--b--c");
    // Replace returns the number of replacements and never rescans text it has inserted, so
    // replacing "-" with "<->" still counts 2. An empty search text replaces nothing and returns
    // 0.
    EXPECT_EQ(r.Replace("--", "-"), 2);
    EXPECT_EQ(r, "a-b-c");
    EXPECT_EQ(r.Replace("-", "<->"), 2);
    EXPECT_EQ(r, "a<->b<->c");
    EXPECT_EQ(r.Replace("", "x"), 0);
    EXPECT_EQ(r.Replace('<', '('), 2);
    EXPECT_EQ(r, "a(->b(->c");

    CString m("a b  c ");
    // Remove returns the count it removed, here four spaces. Insert and Delete return the new
    // length. Insert clamps its index: 99 appends at the end and -1 inserts at the front.
    EXPECT_EQ(m.Remove(' '), 4);
    EXPECT_EQ(m, "abc");
    EXPECT_EQ(m.Insert(1, "XY"), 5);
    EXPECT_EQ(m.Insert(99, '!'), 6);
    EXPECT_EQ(m.Insert(-1, '^'), 7);
    EXPECT_EQ(m, "^aXYbc!");
    // Delete(2, 2) on "^aXYbc!" removes "XY". Delete(3, 99) cuts to the end, leaving length 3.
    // Delete(99) starts past the end and removes nothing.
    EXPECT_EQ(m.Delete(2, 2), 5);
    EXPECT_EQ(m, "^abc!");
    EXPECT_EQ(m.Delete(3, 99), 3);
    EXPECT_EQ(m.Delete(99), 3);
    EXPECT_EQ(m, "^ab");
}

// All two million one-character matches go. Moving the tail after each match would cost about 2e12
// byte moves, so this test's run time checks that Replace works in one pass.
TEST(CStringEdit, ReplaceIsLinearOnManyMatches)
{
    CString s(std::string(2000000, '-'));
    EXPECT_EQ(s.Replace("-", ""), 2000000);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringCompare, OrderAndCase)
{
    CString a("abc");
    EXPECT_EQ(a.Compare("abc"), 0);
    EXPECT_LT(a.Compare("abd"), 0);
    EXPECT_GT(a.Compare("ab"), 0);
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_LT(a.CompareNoCase("ABCD"), 0);
    // Bytes compare unsigned, as strcmp does.
    EXPECT_LT(CString("z").Compare("\xe9"), 0);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != CString("abd"));
    EXPECT_TRUE(a < CString("b"));
    // operator+ chains CString with C strings, other CStrings and single chars, with the char on
    // either side.
    EXPECT_EQ(a + "-" + CString("d") + 'e', "abc-de");
    EXPECT_EQ('>' + a, ">abc");
}

TEST(CStringBuffer, GetBufferReleaseBuffer)
{
    // GetBuffer(10) is written through snprintf with size 11, which treats the buffer as room for
    // 10 characters plus the terminator. ReleaseBuffer() with no length measures up to the first
    // NUL, giving 7, and the later NUL at index 1 shortens the text to "0". GetBufferSetLength(3)
    // exposes three writable characters, and ReleaseBuffer(2) keeps exactly two of them.
    CString s("ab");
    char* p = s.GetBuffer(10);
    std::snprintf(p, 11, "%s", "0123456");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0123456");
    EXPECT_EQ(s.GetLength(), 7);
    p = s.GetBuffer(0);
    p[1] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0");
    p = s.GetBufferSetLength(3);
    p[0] = 'x', p[1] = 'y', p[2] = 'z';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "xy");
}

TEST(CStringBasics, ConstructionAndEmbeddedNul)
{
    // A negative repeat count gives "", a null pointer gives "", and a pointer with a count takes
    // that many characters. From a std::string, an embedded NUL counts in GetLength while the
    // C-string view stops at it.
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString('-', -1), "");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString(static_cast<LPCTSTR>(nullptr)), "");
    CString n(std::string("a\0b", 3));
    EXPECT_EQ(n.GetLength(), 3);
    EXPECT_STREQ(static_cast<LPCTSTR>(n), "a");
    CString e("x");
    e.Empty();
    EXPECT_TRUE(e.IsEmpty());
}

// Copies share one text: every way of writing into a string, applied to a
// copy, leaves the original alone, and the original leaves the copy alone.
TEST(CStringSharing, EveryWriteDetachesFromTheOtherCopies)
{
    struct Case {
        const char* what;
        std::function<void(CString&)> write;
        const char* want;
    };
    // The table includes the non-const str() and the buffer calls, whose writes CString cannot see
    // as they happen. FreeExtra leaves the text as it is, and the checks only require each side to
    // keep its own text.
    const Case cases[] = {
        {"str()", [](CString& s) { s.str()[0] = 'X'; }, "Xcgt acgt"},
        {"str().append", [](CString& s) { s.str().append("!"); }, "acgt acgt!"},
        {"GetBuffer", [](CString& s) { s.GetBuffer(0)[1] = 'X'; s.ReleaseBuffer(); }, "aXgt acgt"},
        {"GetBufferSetLength", [](CString& s) { s.GetBufferSetLength(2)[0] = 'X'; s.ReleaseBuffer(); }, "Xc"},
        {"SetAt", [](CString& s) { s.SetAt(2, 'X'); }, "acXt acgt"},
        {"+= CString", [](CString& s) { s += CString("!"); }, "acgt acgt!"},
        {"+= char", [](CString& s) { s += '!'; }, "acgt acgt!"},
        {"Append", [](CString& s) { s.Append("!!", 1); }, "acgt acgt!"},
        {"AppendFormat", [](CString& s) { s.AppendFormat("%d", 7); }, "acgt acgt7"},
        {"Format", [](CString& s) { s.Format("%s", "new"); }, "new"},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }, "ACGT ACGT"},
        {"MakeReverse", [](CString& s) { s.MakeReverse(); }, "tgca tgca"},
        {"TrimLeft", [](CString& s) { s.TrimLeft("a"); }, "cgt acgt"},
        {"TrimRight", [](CString& s) { s.TrimRight('t'); }, "acgt acg"},
        {"Replace char", [](CString& s) { s.Replace('a', 'u'); }, "ucgt ucgt"},
        {"Replace text", [](CString& s) { s.Replace("cg", "-"); }, "a-t a-t"},
        {"Remove", [](CString& s) { s.Remove(' '); }, "acgtacgt"},
        {"Insert", [](CString& s) { s.Insert(0, ">"); }, ">acgt acgt"},
        {"Delete", [](CString& s) { s.Delete(0, 5); }, "acgt"},
        {"Empty", [](CString& s) { s.Empty(); }, ""},
        {"assign", [](CString& s) { s = "x"; }, "x"},
        {"FreeExtra", [](CString& s) { s.FreeExtra(); }, "acgt acgt"},
    };
    // Each case runs in both directions on freshly built strings, so sharing left by one case
    // never reaches the next.
    for (const Case& c : cases) {
        const CString original("acgt acgt");
        CString copy = original;
        // Equal GetString pointers show the copy shares storage before the write. Without that
        // sharing the detach checks would prove nothing, hence ASSERT.
        ASSERT_EQ(copy.GetString(), original.GetString()) << c.what << ": a copy shares the text";
        c.write(copy);
        EXPECT_EQ(copy, c.want) << c.what;
        EXPECT_EQ(original, "acgt acgt") << c.what;

        // The other way round: the original written, the copy unchanged.
        CString source("acgt acgt");
        const CString kept = source;
        c.write(source);
        EXPECT_EQ(source, c.want) << c.what;
        EXPECT_EQ(kept, "acgt acgt") << c.what;
    }
}

TEST(CStringSharing, ReadsAndEditsThatChangeNothingKeepSharing)
{
    // Edits with nothing to change must keep sharing, as equal GetString pointers show: trimming
    // text without whitespace, replacing or removing an absent char, and lowering lowercase text.
    // Const str(), Mid(0) and a Mid(0) copy must not detach either.
    const CString original("acgt");
    CString copy = original;
    copy.TrimLeft();
    copy.TrimRight();
    copy.Replace('x', 'y');
    copy.Remove('x');
    copy.MakeLower();
    EXPECT_EQ(copy.Mid(0), original);
    EXPECT_EQ(std::as_const(copy).str(), "acgt");
    EXPECT_EQ(copy.GetString(), original.GetString());
    CString whole = original.Mid(0);
    EXPECT_EQ(whole.GetString(), original.GetString());
}

TEST(CStringSharing, CopiesTakenWhileTheBufferIsOutGetTheirOwn)
{
    // Between GetBuffer and ReleaseBuffer the caller may write at any time:
    // a copy taken then must not see later writes.
    CString s("acgt");
    char* p = s.GetBuffer(0);
    CString during = s;
    p[0] = 'X';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "Xcgt");
    EXPECT_EQ(during, "acgt");
    // Once the buffer is released, copying shares storage again.
    CString after = s;
    EXPECT_EQ(after.GetString(), s.GetString());
}

TEST(CStringSharing, SelfReferenceAndMoves)
{
    CString a("ab");
    CString b = a;
    a += a;  // appending its own (shared) text
    EXPECT_EQ(a, "abab");
    EXPECT_EQ(b, "ab");
    a = static_cast<LPCTSTR>(a) + 2;  // assigning a tail of its own text
    EXPECT_EQ(a, "ab");
    const CString& alias = a;
    a = alias;
    EXPECT_EQ(a, "ab");
    // After the move, b is only assigned to, so its moved-from contents are never read.
    CString moved = std::move(b);
    EXPECT_EQ(moved, "ab");
    b = moved;
    // Inserting b's own "ab" at 1 gives "a" + "ab" + "b". moved shares with b after the
    // assignment, so the Insert must detach b first.
    b.Insert(1, static_cast<LPCTSTR>(b));  // inserting its own text
    EXPECT_EQ(b, "aabb");
    EXPECT_EQ(moved, "ab");
}
