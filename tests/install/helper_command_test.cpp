// The install helper's command line: what the window writes, the helper reads back, and anything
// else it refuses.
#include <gtest/gtest.h>

#include "base/command_line.h"
#include "install/helper_command.h"

namespace {

using Arguments = std::vector<UString>;

TEST(HelperCommand, EachCommandIsReadBackAsWritten) {
    // The component's announced version holds a blank and quotes, so joining must quote and escape
    // it for the split to give it back as one argument.
    HelperCommand component = HelperCommand::Component(u"plxdll.dll", u"1.0.0.16 \"Beta\"");
    component.channel = u"@vorl-install-1-2";
    HelperCommand installer = HelperCommand::Installer(u"InstPLXRIcon.exe");
    // A channel made of backslashes and dots checks that the join and the split agree on
    // backslashes as well.
    installer.channel = u"\\\\.\\pipe\\vorl-install-3";
    const HelperCommand shortcut = HelperCommand::Shortcut(3);
    for (const HelperCommand& command : {component, installer, shortcut}) {
        // Each command goes all the way round: arguments, then one command line, then split apart,
        // then parsed. JoinCommandLine is dereferenced unchecked, so these commands must always
        // join.
        const auto read = ParseHelperArguments(SplitCommandLine(*JoinCommandLine(HelperArguments(command))));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, command.kind);
        EXPECT_EQ(read->file, command.file);
        EXPECT_EQ(read->announcedVersion, command.announcedVersion);
        EXPECT_EQ(read->channel, command.channel);
        EXPECT_EQ(read->shortcutRow, command.shortcutRow);
    }
    // This fixes the argument order for a component: kind word, file, announced version, channel.
    // A shortcut carries only its row, as decimal text.
    EXPECT_EQ(HelperArguments(component), (Arguments{u"component", u"plxdll.dll", u"1.0.0.16 \"Beta\"", u"@vorl-install-1-2"}));
    EXPECT_EQ(HelperArguments(shortcut), (Arguments{u"shortcut", u"3"}));
}

TEST(HelperCommand, AnyOtherFormIsRefused) {
    const Arguments cases[] = {
        {},
        {u"component", u"plx.exe", u"1.0.0.15"},
        {u"component", u"plx.exe", u"1.0.0.15", u"@c", u"extra"},
        {u"installer", u"InstPLXRIcon.exe"},
        {u"shortcut", u"0"},
        {u"shortcut", u"4"},
        {u"shortcut", u"01"},
        {u"shortcut", u"C:\\Users\\Public\\Desktop\\x.lnk"},
        {u"Component", u"plx.exe", u"1.0.0.15", u"@c"},
        {u"copy", u"D:\\dl\\plx.exe", u"C:\\Program Files (x86)\\vorl\\plx\\plx.exe"},
    };
    // The cases cover no arguments, a missing channel, one argument too many, and rows 0 and 4 (3
    // is read back above). They also cover a leading zero, a path in place of a row, the kind word
    // in another case and an unknown kind; on failure the case is printed as one command line.
    for (const Arguments& arguments : cases)
        EXPECT_FALSE(ParseHelperArguments(arguments).has_value()) << ToUtf8(*JoinCommandLine(arguments));
}

}  // namespace
