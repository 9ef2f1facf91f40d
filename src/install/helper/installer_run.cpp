// The remote-icon installer: staged and run in a new folder of the helper's own below the
// installation root, which only administrators write, so that no library put beside it elsewhere is
// loaded with it. It runs silently; the helper waits for it within its own time.
#include "InstallTargets.h"
#include "base/exception.h"
#include "install/helper/helper_work.h"
#include "install/helper/received_work.h"
#include "install/machine_record.h"
#include "platform/child_program.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/random_tag.h"

namespace {

const UString kStagingRoot = UString(InstallRoot) + u"Staging";

// The folder, and the root of all of them, go once they are empty; a folder whose installer still
// runs stays.
class StagingFolder {
public:
    StagingFolder() : path_(kStagingRoot + u"\\" + FromUtf8(platform::RandomTag())) {}
    ~StagingFolder() {
        platform::RemoveEmptyFolder(path_);
        platform::RemoveEmptyFolder(kStagingRoot);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool Make() const { return platform::ForceDirectories(path_); }
    const UString& Path() const { return path_; }

private:
    UString path_;
};

Reply Run(UStringView file, const StagingFolder& folder, const SignatureFile& signature, const StagedFile& staged,
          HelperDeadline deadline) {
    const platform::ProgramEnd end = platform::RunProgram(staged.Path(), kRemoteIconInstallerSwitches, folder.Path(), deadline);
    if (end.startError != 0) return {InstallOutcome::InstallerNotStarted};
    if (!end.exitCode) return {InstallOutcome::TimedOut};
    if (*end.exitCode != 0) return {InstallOutcome::InstallerFailed, *end.exitCode};
    try {
        RecordIssued(file, signature.issued);
    } catch (const Exception&) {
        return {InstallOutcome::NotRecorded};
    }
    return {InstallOutcome::Done};
}

}  // namespace

InstallOutcome RunRemoteIconInstaller(const HelperCommand& command, HelperDeadline deadline) {
    if (command.file != kRemoteIconInstaller) return InstallOutcome::UnknownTarget;
    const StagingFolder folder;
    if (!folder.Make()) return InstallOutcome::CannotStage;
    const UString staging = folder.Path() + u"\\" + command.file;
    return WithReceivedFile(command.channel, deadline, command.file, staging, std::nullopt,
                            [&](const SignatureFile& signature, StagedFile& staged) {
                                return Run(command.file, folder, signature, staged, deadline);
                            })
        .outcome;
}
