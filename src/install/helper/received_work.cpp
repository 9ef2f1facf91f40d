/*
 * Runs one transfer from the window. WithReceivedFile opens the channel. Received then reads the
 * signature file's text and the handed file, stages and checks that file, and passes it to use.
 * Once connected, every path, refusals included, sends its reply to the window before returning.
 */
#include "install/helper/received_work.h"

#include <memory>

#include "install/helper/staged_check.h"
#include "install/helper/window_connection.h"
#include "platform/helper_channel.h"

namespace {

Reply Received(WindowConnection& window, HelperDeadline deadline, UStringView file, UStringView stagingPath,
               std::optional<UStringView> announcedVersion,
               const std::function<Reply(const SignatureFile&, StagedFile&)>& use) {
    // Held by pointer so the staged file can be built inside the try yet outlive it. Its
    // destructor deletes the copy unless use moved it into place.
    std::unique_ptr<StagedFile> staged;
    std::string signatureFile;
    try {
        signatureFile = window.ReadHead();
        platform::HandedFile handed = window.ReceiveFile();
        staged = std::make_unique<StagedFile>(UString(stagingPath), handed);
    } catch (const EInstallTransfer&) {
        return {InstallOutcome::NotReceived};
    } catch (const platform::EHelperChannelError&) {
        // Stopped when the helper's time ran out, or broken.
        return {std::chrono::steady_clock::now() >= deadline ? InstallOutcome::TimedOut : InstallOutcome::NotReceived};
    } catch (const EStreamError&) {
        return {InstallOutcome::CannotStage};
    }
    // The check runs only after the whole file is staged, so the digest it compares is of the
    // bytes on disk.
    const auto checked = CheckStaged(file, signatureFile, *staged, announcedVersion);
    if (const auto* refusal = std::get_if<InstallOutcome>(&checked)) return {*refusal};
    return use(std::get<SignatureFile>(checked), *staged);
}

}  // namespace

Reply WithReceivedFile(UStringView channel, HelperDeadline deadline, UStringView file, UStringView stagingPath,
                       std::optional<UStringView> announcedVersion,
                       const std::function<Reply(const SignatureFile&, StagedFile&)>& use) {
    std::optional<WindowConnection> window;
    try {
        window.emplace(channel, deadline);
    } catch (const platform::EHelperChannelError&) {
        // Without a connection there is nobody to reply to, so this outcome is returned without a
        // reply.
        return {InstallOutcome::NotReceived};
    }
    // The window hears the outcome only after use has finished, for example after the move or the
    // installer's exit.
    const Reply reply = Received(*window, deadline, file, stagingPath, announcedVersion, use);
    window->Reply(reply);
    return reply;
}
