#include "install/helper_command.h"

#include "InstallTargets.h"

namespace {

constexpr UStringView kComponent = u"component";
constexpr UStringView kInstaller = u"installer";
constexpr UStringView kShortcut = u"shortcut";

std::optional<int> RowOf(const UString& text) {
    for (std::size_t row = 1; row <= kShortcutLinks.size(); ++row)
        if (text == UString(1, static_cast<char16_t>(u'0' + row))) return static_cast<int>(row);
    return std::nullopt;
}

}  // namespace

std::vector<UString> HelperArguments(const HelperCommand& command) {
    switch (command.kind) {
    case HelperCommand::Kind::Component:
        return {UString(kComponent), command.file, command.announcedVersion, command.channel};
    case HelperCommand::Kind::Installer:
        return {UString(kInstaller), command.file, command.channel};
    case HelperCommand::Kind::Shortcut:
        return {UString(kShortcut), UString(1, static_cast<char16_t>(u'0' + command.shortcutRow))};
    }
    return {};
}

std::optional<HelperCommand> ParseHelperArguments(const std::vector<UString>& arguments) {
    HelperCommand command;
    if (arguments.size() == 4 && arguments[0] == kComponent) {
        command.kind = HelperCommand::Kind::Component;
        command.file = arguments[1];
        command.announcedVersion = arguments[2];
        command.channel = arguments[3];
    } else if (arguments.size() == 3 && arguments[0] == kInstaller) {
        command.kind = HelperCommand::Kind::Installer;
        command.file = arguments[1];
        command.channel = arguments[2];
    } else if (arguments.size() == 2 && arguments[0] == kShortcut) {
        const auto row = RowOf(arguments[1]);
        if (!row) return std::nullopt;
        command.kind = HelperCommand::Kind::Shortcut;
        command.shortcutRow = *row;
    } else {
        return std::nullopt;
    }
    return command;
}
