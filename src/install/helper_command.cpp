/*
 * Turns a HelperCommand into the helper's argument list and back. HelperArguments writes exactly
 * the shapes that ParseHelperArguments accepts, told apart by count and first word, so any change
 * must be made to both.
 */
#include "install/helper_command.h"

#include "InstallTargets.h"

namespace {

constexpr UStringView kComponent = u"component";
constexpr UStringView kInstaller = u"installer";
constexpr UStringView kShortcut = u"shortcut";

// Compares the text with the single characters u'1' upward, one for each link. So "02", " 2" and
// "0" give nothing; if the list holds three links, "3" gives 3 and "4" gives nothing.
std::optional<int> RowOf(const UString& text) {
    for (std::size_t row = 1; row <= kShortcutLinks.size(); ++row)
        if (text == UString(1, static_cast<char16_t>(u'0' + row))) return static_cast<int>(row);
    return std::nullopt;
}

}  // namespace

// Kind stays at its default, Component. The caller sets the channel afterwards.
HelperCommand HelperCommand::Component(UStringView file, UStringView announcedVersion) {
    HelperCommand command;
    command.file = UString(file);
    command.announcedVersion = UString(announcedVersion);
    return command;
}

HelperCommand HelperCommand::Installer(UStringView file) {
    HelperCommand command;
    command.kind = Kind::Installer;
    command.file = UString(file);
    return command;
}

HelperCommand HelperCommand::Shortcut(int row) {
    HelperCommand command;
    command.kind = Kind::Shortcut;
    command.shortcutRow = row;
    return command;
}

std::vector<UString> HelperArguments(const HelperCommand& command) {
    switch (command.kind) {
    case HelperCommand::Kind::Component:
        return {UString(kComponent), command.file, command.announcedVersion, command.channel};
    case HelperCommand::Kind::Installer:
        return {UString(kInstaller), command.file, command.channel};
    case HelperCommand::Kind::Shortcut:
        // The row is written as one character, the inverse of RowOf. A Shortcut command carries no
        // channel.
        return {UString(kShortcut), UString(1, static_cast<char16_t>(u'0' + command.shortcutRow))};
    }
    // Reached only with a kind outside the enum, and gives no arguments.
    return {};
}

std::optional<HelperCommand> ParseHelperArguments(const std::vector<UString>& arguments) {
    if (arguments.size() == 4 && arguments[0] == kComponent) {
        // The factory takes no channel, so the channel is set here from the fourth argument.
        HelperCommand command = HelperCommand::Component(arguments[1], arguments[2]);
        command.channel = arguments[3];
        return command;
    }
    if (arguments.size() == 3 && arguments[0] == kInstaller) {
        HelperCommand command = HelperCommand::Installer(arguments[1]);
        command.channel = arguments[2];
        return command;
    }
    if (arguments.size() == 2 && arguments[0] == kShortcut) {
        if (const auto row = RowOf(arguments[1])) return HelperCommand::Shortcut(*row);
    }
    return std::nullopt;
}
