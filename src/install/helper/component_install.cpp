// A component: staged beside the installed file, so the move that replaces it is one step on one
// volume, and recorded with the time it was signed once it is in place.
#include "InstallTargets.h"
#include "base/exception.h"
#include "install/helper/helper_work.h"
#include "install/helper/received_work.h"
#include "install/machine_record.h"
#include "platform/folders.h"
#include "platform/random_tag.h"

namespace {

UString FolderOf(const UString& path) { return path.substr(0, path.rfind(u'\\')); }

}  // namespace

InstallOutcome InstallComponent(const HelperCommand& command, HelperDeadline deadline) {
    const ComponentFile* component = ComponentNamed(command.file);
    if (!component) return InstallOutcome::UnknownTarget;
    const UString target = component->InstalledFile();
    // A first install makes the component's folder.
    if (!platform::ForceDirectories(FolderOf(target))) return InstallOutcome::CannotStage;
    const UString staging = target + u"." + FromUtf8(platform::RandomTag()) + u".staging";
    return WithReceivedFile(command.channel, deadline, command.file, staging, UStringView(command.announcedVersion),
                            [&](const SignatureFile& signature, StagedFile& staged) -> Reply {
                                try {
                                    staged.MoveOver(target);
                                } catch (const EStreamError&) {
                                    return {InstallOutcome::InUse};
                                }
                                try {
                                    RecordIssued(command.file, signature.issued);
                                } catch (const Exception&) {
                                    return {InstallOutcome::NotRecorded};
                                }
                                return {InstallOutcome::Done};
                            })
        .outcome;
}
