/*
 * Applies three rules to one set of facts, and the first rule that fails decides the refusal. The
 * refusal is worded with the values that differ. Any other outcome falls back to
 * HelperOutcomeMessage.
 */
#include "install/install_rules.h"

#include "signing/issued_time.h"

namespace {

UString Version(UStringView version) {
    return version.empty() ? UString(u"a file with no version") : u"version " + UString(version);
}

}  // namespace

std::optional<InstallOutcome> InstallRefusal(const InstallFacts& facts) {
    // Applies only when a version was announced. With none, as for the remote-icon installer, the
    // check is skipped.
    if (facts.announcedVersion && *facts.announcedVersion != facts.signedVersion)
        return InstallOutcome::VersionNotAnnounced;
    if (facts.fileVersion != facts.signedVersion) return InstallOutcome::FileVersionDiffers;
    if (facts.recordedIssued && IssuedBefore(facts.signedIssued, *facts.recordedIssued))
        return InstallOutcome::OlderThanInstalled;
    return std::nullopt;
}

UString RefusalMessage(InstallOutcome refusal, const InstallFacts& facts) {
    const UString prefix = UString(facts.file) + u" was not installed: ";
    switch (refusal) {
    case InstallOutcome::VersionNotAnnounced:
        return prefix + u"it is signed as " + Version(facts.signedVersion) + u", but " +
               Version(facts.announcedVersion.value_or(UStringView())) + u" was announced.";
    case InstallOutcome::FileVersionDiffers:
        return prefix + u"it is signed as " + Version(facts.signedVersion) + u", but the file itself is " +
               Version(facts.fileVersion) + u".";
    case InstallOutcome::OlderThanInstalled:
        return prefix + u"it was signed at " + FromUtf8(facts.signedIssued) + u", before the build installed last (" +
               FromUtf8(facts.recordedIssued.value_or(std::string_view())) +
               u"); an older signed build is not installed again.";
    // Passes no target and an installer exit code of 0, so any message that quotes the target
    // shows it empty.
    default: return HelperOutcomeMessage(static_cast<std::uint32_t>(refusal), {facts.file, {}, 0});
    }
}
