// Arguments written into one command line and split out of it again, by the rules a Windows
// program's C runtime splits its command line with.
#include <gtest/gtest.h>

#include "base/command_line.h"

namespace {

using Arguments = std::vector<UString>;

// Every argument comes back as it was, whatever it holds.
TEST(CommandLine, ArgumentsComeBackAsTheyWere) {
    const Arguments cases[] = {
        {u"component", u"plx.exe", u"1.0.0.15", u"@vorl-install-1-2"},
        {u"with blank", u"\ttab", u""},
        {u"\"quoted\"", u"a\"b", u"\""},
        {u"ends in a backslash\\", u"two before a quote\\\\\"", u"C:\\Program Files (x86)\\vorl\\"},
        {u"\\\\.\\pipe\\vorl-install-7", u"line\r\nbreak", u"\u00e9\u20ac"},
        {},
    };
    for (const Arguments& arguments : cases) {
        const auto line = JoinCommandLine(arguments);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(SplitCommandLine(*line), arguments) << ToUtf8(*line);
    }
    EXPECT_EQ(JoinCommandLine({u"plain", u"two words"}), UString(u"plain \"two words\""));
}

TEST(CommandLine, SplitsAsTheCRuntimeDoes) {
    struct Case { UString line; Arguments arguments; };
    const Case cases[] = {
        {u"  a   b\t c ", {u"a", u"b", u"c"}},
        {u"\"a b\"c d", {u"a bc", u"d"}},
        {u"a\\\\b \\\\\"c d\"", {u"a\\\\b", u"\\c d"}},      // backslashes count only before a quote
        {u"\\\\\\\"x", {u"\\\"x"}},                          // 2n + 1 before a quote: n and the quote
        {u"\"a\"\"b\" c", {u"a\"b", u"c"}},                  // a doubled quote inside quotes
        {u"\"open to the end", {u"open to the end"}},
        {u"\"\"", {u""}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << ToUtf8(c.line);
}

TEST(CommandLine, ANulCannotBeCarried) {
    EXPECT_FALSE(JoinCommandLine({u"a", UString(u"b\0c", 3)}).has_value());
}

TEST(CommandLine, TheProgramNameIsSkippedAsTheSystemReadsIt) {
    EXPECT_EQ(AfterProgramName(u"\"C:\\Program Files\\vorl-install.exe\" shortcut 1"), u" shortcut 1");
    EXPECT_EQ(AfterProgramName(u"vorl-install.exe\tshortcut 1"), u"\tshortcut 1");
    EXPECT_EQ(AfterProgramName(u"\"unclosed"), u"");
    EXPECT_EQ(AfterProgramName(u""), u"");
}

}  // namespace
