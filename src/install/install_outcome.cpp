/*
 * Maps a helper exit code to the message the window shows. Most refusals share the form "FILE was
 * not installed: why". Timeouts and unforeseen failures instead say the result is not confirmed,
 * and NotRecorded says the file was installed.
 */
#include "install/install_outcome.h"

#include <string>


namespace {

UString NotInstalled(const HelperRunFacts& facts, UStringView why) {
    return UString(facts.file) + u" was not installed: " + UString(why);
}

// Decimal text, for example 15 gives "15".
UString Number(std::uint32_t n) { return FromUtf8(std::to_string(n)); }

}  // namespace

UString HelperOutcomeMessage(std::uint32_t exitCode, const HelperRunFacts& facts) {
    const UString file(facts.file), target(facts.target);
    // The cast accepts any number. A code that matches no case falls out of the switch to the
    // generic message at the end.
    switch (static_cast<InstallOutcome>(exitCode)) {
    // Success needs no message, so it gives an empty string.
    case InstallOutcome::Done: return {};
    case InstallOutcome::Failed: return file + u" is not confirmed: the install helper failed before it could say why.";
    case InstallOutcome::BadCommandLine:
        return NotInstalled(facts, u"the install helper was started with a command it does not take.");
    case InstallOutcome::UnknownTarget:
        return NotInstalled(facts, u"the install helper does not install a file of that name; it may be of "
                                   u"another version of vorl Updater.");
    case InstallOutcome::NotReceived:
        return NotInstalled(facts, u"the install helper did not receive it whole from the window.");
    case InstallOutcome::NotSigned:
        return NotInstalled(facts, u"the install helper found it not signed by the publisher.");
    case InstallOutcome::ChangedOnTheWay:
        return NotInstalled(facts, u"the bytes the install helper received are not the ones " + file +
                                       u".sig was made for. The download may have been changed while it was "
                                       u"being installed.");
    case InstallOutcome::VersionNotAnnounced:
        return NotInstalled(facts, u"the install helper found it signed as another version than the one announced.");
    case InstallOutcome::FileVersionDiffers:
        return NotInstalled(facts, u"the install helper found its own version is not the one it is signed as.");
    case InstallOutcome::OlderThanInstalled:
        return NotInstalled(facts, u"it was signed before the build installed last, and an older signed build is "
                                   u"not installed again.");
    case InstallOutcome::CannotStage:
        return NotInstalled(facts, u"the install helper could not write it beside \"" + target +
                                       u"\"; the disk may be full.");
    case InstallOutcome::InUse:
        return NotInstalled(facts, u"the file \"" + target + u"\" could not be replaced. It may be in use.");
    // Here the file is in place; only the record that stops an older build being installed again
    // is missing.
    case InstallOutcome::NotRecorded:
        return file + u" was installed, but the time it was signed could not be recorded, so an older signed "
                      u"build could later be installed over it.";
    case InstallOutcome::TimedOut:
        return file + u" is not confirmed: the install helper ran out of time.";
    case InstallOutcome::InstallerNotStarted:
        return file + u" could not be started by the install helper.";
    case InstallOutcome::InstallerFailed:
        // Quotes the installer's own exit code from facts, not the helper's, which is 15 in this
        // case.
        return file + u" ended with exit code " + Number(facts.installerExitCode) + u".";
    case InstallOutcome::LinkNotDeleted:
        return u"The shortcut \"" + target + u"\" could not be deleted. It may be in use.";
    }
    // An unknown code is quoted as it stands. For example, 99 gives "FILE is not confirmed: the
    // install helper ended with exit code 99."
    return file + u" is not confirmed: the install helper ended with exit code " + Number(exitCode) + u".";
}
