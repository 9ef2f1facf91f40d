// vorl-install: the install helper, which the window starts elevated for every step that changes
// what only administrators may (README.md, "The install helper"). It trusts nothing it is handed:
// its command line names a component, the installer or a shortcut of the fixed lists, never a
// path; it receives the file, open, and its signature file from the window over a channel it
// opens itself, copies the file where only administrators write, checks the copy there with the
// publisher's key built into it, and only then puts it in place or runs it. Its exit code says
// how it ended (install/install_outcome.h).
//
//   vorl-install component FILE VERSION CHANNEL
//   vorl-install installer FILE CHANNEL
//   vorl-install shortcut ROW
#include <exception>

#include "install/helper/helper_work.h"
#include "platform/process.h"

namespace {

InstallOutcome Work(const std::vector<UString>& arguments) {
    const auto command = ParseHelperArguments(arguments);
    if (!command) return InstallOutcome::BadCommandLine;
    const HelperDeadline deadline = HelperDeadlineFromNow();
    switch (command->kind) {
    case HelperCommand::Kind::Component: return InstallComponent(*command, deadline);
    case HelperCommand::Kind::Installer: return RunRemoteIconInstaller(*command, deadline);
    case HelperCommand::Kind::Shortcut: return DeleteShortcut(*command);
    }
    return InstallOutcome::BadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    platform::LoadLibrariesFromSystemOnly();
    platform::PrepareProcess();
    try {
        return static_cast<int>(Work(platform::ProgramArguments(argc, argv)));
    } catch (const std::exception&) {
        return static_cast<int>(InstallOutcome::Failed);
    }
}
