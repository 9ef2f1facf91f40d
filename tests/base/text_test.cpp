/*
 * Unit tests for the text helpers: UTF-8 and Windows-1252 conversion, trimming, integer parsing,
 * placeholder formatting and splitting text into lines. Most tests keep their inputs and expected
 * outputs in a local table and check them in a loop. The input is streamed into the failure
 * message, so a broken case names itself. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/strutils.h"
#include "base/text_lines.h"
#include "base/ustring.h"

namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    // The text mixes one-, two-, three- and four-byte UTF-8 sequences. The last character is a
    // surrogate pair in UTF-16, so the round trip checks that pairs are joined when encoding and
    // split again when decoding.
    const UString text = u"plain \u00e9\u20ac \u4e2d \U0001F600 end";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(text), "plain \xC3\xA9\xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80 end");
}

// Each bad run gives a single U+FFFD rather than one per byte. The overlong and surrogate cases
// are two and three bytes long, yet each expects one replacement character.
TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    struct Case { std::string in; UString out; };
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},            // stray continuation byte
        {"a\xC3", u"a\uFFFD"},              // cut short at the end
        {"\xC0\xAF", u"\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD"},        // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},    // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    // A lone high surrogate with no partner fails the other way: ToUtf8 writes the UTF-8 form of
    // U+FFFD in its place and keeps the following x.
    EXPECT_EQ(ToUtf8(UString(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Windows1252, DecodesTheWholePage) {
    std::string all;
    // All 256 byte values in order, so each decoded position can be indexed by the byte that
    // produced it.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const UString text = FromAnsi(all);
    // ASSERT rather than EXPECT: if a byte were dropped or expanded, the indexing below would read
    // the wrong element or past the end.
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x41], u'A');
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x9F], u'\u0178');
    EXPECT_EQ(text[0xE9], u'\u00E9');
    // The five bytes the page leaves undefined map to the control characters of the same value.
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[b], char16_t(b)) << b;
    // The round trip holds only if the five undefined bytes, decoded to control characters of
    // their own value, encode back to the same byte.
    EXPECT_EQ(ToAnsi(text), all) << "every byte survives the round trip";
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks) {
    // The euro sign goes back to its single byte in the page, while the CJK character and U+0100
    // each become one question mark.
    EXPECT_EQ(ToAnsi(u"\u20ac5 \u4e2d \u0100"), "\x80" "5 ? ?");
    // A character outside the BMP is two UTF-16 units, and each unit is replaced separately, so
    // one emoji gives two question marks.
    EXPECT_EQ(ToAnsi(u"\U0001F600"), "??");
}

// Trim strips code units up to U+0020 at both ends and nothing above it. The case built with
// length 8 is needed because the literal starts with NUL. The last case keeps its three leading
// units because each is above U+0020.
TEST(Trim, RemovesControlCharactersAndBlanksAtBothEnds) {
    struct Case { UString in, out; };
    const Case cases[] = {
        {u"", u""},
        {u" \t\r\n", u""},
        {u"1.0.0.15\r\n", u"1.0.0.15"},
        {UString(u"\0\x01 1.0 \x1f\x20", 8), u"1.0"},
        {u"  a\r\nb  ", u"a\r\nb"},             // inner line breaks stay
        {u"\u00a0x\u00a0", u"\u00a0x\u00a0"},   // no-break space is above U+0020
        {u"\xef\xbb\xbf" u"1.0", u"\xef\xbb\xbf" u"1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trim(c.in), c.out);
}

// Leading spaces and one sign are accepted, and hex is marked by $, x, X, 0x or 0X. Eight hex
// digits wrap into the signed range, so $FFFFFFFF gives -1, while the same magnitude written in
// decimal is out of range.
TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
    struct Case { UString in; std::int32_t out; };
    const Case cases[] = {
        {u"9090", 9090},     {u" 8080", 8080},    {u"   -12", -12},   {u"+7", 7},
        {u"$1F90", 8080},    {u"x1f90", 8080},    {u"X1F90", 8080},   {u"0x1F90", 8080},
        {u"0X1f90", 8080},   {u"-$10", -16},      {u"0", 0},          {u"007", 7},
        {u"2147483647", 2147483647},              {u"-2147483648", -2147483647 - 1},
        {u"$FFFFFFFF", -1},  {u"$7FFFFFFF", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.in), c.out) << ToUtf8(c.in);
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
    // Trailing blanks, a leading tab, a prefix or sign with no digits, a doubled sign, values
    // beyond 32 bits, inner spaces and a full-width digit are all rejected, even though leading
    // spaces are accepted.
    const UString bad[] = {u"",        u" ",        u"8080 ",   u"80a",        u"abc",  u"$",
                           u"0x",      u"--1",      u"+",       u"2147483648", u"-2147483649",
                           u"$100000000", u"1 2",   u"\t80",    u"１"};
    for (const UString& text : bad) {
        try {
            StrToInt(text);
            // Reached only when StrToInt returned normally. ADD_FAILURE records the failure
            // without leaving the loop, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted '" << ToUtf8(text) << "'";
        } catch (const EConvertError& e) {
            // The message quotes the text exactly as given, blanks and all.
            EXPECT_EQ(e.Message(), u"'" + text + u"' is not a valid integer value");
        }
    }
}

// Placeholders take the arguments in order and %% gives one percent sign. A placeholder left with
// no argument stays in the output as written instead of throwing.
TEST(Format, FillsPlaceholdersInOrder) {
    EXPECT_EQ(Format(u"Cannot create file \"%s\". %s", {u"C:\\x", u"Access is denied."}),
              u"Cannot create file \"C:\\x\". Access is denied.");
    EXPECT_EQ(Format(u"List index out of bounds (%d)", {std::int64_t{-1}}), u"List index out of bounds (-1)");
    EXPECT_EQ(Format(u"100%% of %s", {u"x"}), u"100% of x");
    EXPECT_EQ(Format(u"%s and %s", {u"only"}), u"only and %s") << "a missing argument leaves its mark";
}

// The memo, the log and the boxes all split a text here: what a line break is, and what an empty
// text gives each of them.
TEST(TextLines, SplitAtEachKindOfBreakAndJoinedWithCrLf) {
    using Lines = std::vector<UString>;
    // split is the expected result of SplitLines and shown that of ShownLines. They differ only
    // for empty text, which shows as one empty line but splits into none.
    struct Case { UString text; Lines split; Lines shown; };
    const Case cases[] = {
        {u"", {}, {u""}},
        {u"one", {u"one"}, {u"one"}},
        {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}, {u"a", u"b", u"c", u"d"}},
        {u"a\r\n", {u"a"}, {u"a"}},
        {u"a\n\n", {u"a", u""}, {u"a", u""}},
        {u"\r\r\n", {u"", u""}, {u"", u""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.split) << EscapeForLine(c.text);
        EXPECT_EQ(ShownLines(c.text), c.shown) << EscapeForLine(c.text);
    }
    // JoinLines puts CRLF only between lines, never after the last one, so an empty middle line
    // gives two CRLFs in a row.
    EXPECT_EQ(JoinLines({u"a", u"", u"b"}), u"a\r\n\r\nb");
    EXPECT_EQ(JoinLines({}), u"");
}

}  // namespace
