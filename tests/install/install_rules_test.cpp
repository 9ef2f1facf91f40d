// What a signed file must also be before it is installed, and the message that says why not.
#include <algorithm>

#include <gtest/gtest.h>

#include "install/install_rules.h"

namespace {

// Each case gives the facts InstallRefusal weighs: the version and issue time from the signature,
// the announced version, the file's own version and the time recorded for the last install. It
// also gives the refusal and message expected.
TEST(InstallRules, VersionsAndTimesDecide) {
    struct Case {
        const char* what;
        UStringView signedVersion;
        std::string_view signedIssued;
        // No announced version at all, as for the installer, is a case of its own and is not an
        // empty announcement.
        std::optional<UStringView> announced;
        UStringView fileVersion;
        // No recorded time means no earlier install, so no time check can refuse.
        std::optional<std::string_view> recorded;
        // std::nullopt means the file may be installed.
        std::optional<InstallOutcome> refusal;
        UStringView message;
    };
    // These cases show the rules. Versions must match exactly, letter case included. A time equal
    // to the recorded one passes, while one second before midnight against midnight fails. A lower
    // version number passes when announced as itself, so only signing times are held against
    // history. An empty file version is named "a file with no version" in the message.
    const Case cases[] = {
        {"all agree", u"1.0.0.15", "2026-12-14T05:00:00Z", u"1.0.0.15", u"1.0.0.15", "2026-12-01T00:00:00Z", std::nullopt, u""},
        {"signed at the recorded time", u"1.0.0.15", "2026-12-14T05:00:00Z", u"1.0.0.15", u"1.0.0.15",
         "2026-12-14T05:00:00Z", std::nullopt, u""},
        {"a first install", u"1.0.0.15", "2026-12-14T05:00:00Z", u"1.0.0.15", u"1.0.0.15", std::nullopt, std::nullopt, u""},
        {"the installer, with no version", u"", "2026-12-14T05:00:00Z", std::nullopt, u"", std::nullopt, std::nullopt, u""},
        {"an older build announced as itself", u"1.0.0.14", "2026-12-14T05:00:00Z", u"1.0.0.14", u"1.0.0.14",
         std::nullopt, std::nullopt, u""},
        {"another version announced", u"1.0.0.14", "2026-12-14T05:00:00Z", u"1.0.0.16", u"1.0.0.14", std::nullopt,
         InstallOutcome::VersionNotAnnounced,
         u"plx.exe was not installed: it is signed as version 1.0.0.14, but version 1.0.0.16 was announced."},
        {"announced in another case", u"1.0.0.16 Beta", "2026-12-14T05:00:00Z", u"1.0.0.16 BETA", u"1.0.0.16 Beta",
         std::nullopt, InstallOutcome::VersionNotAnnounced,
         u"plx.exe was not installed: it is signed as version 1.0.0.16 Beta, but version 1.0.0.16 BETA was announced."},
        {"a file of another version", u"1.0.0.15", "2026-12-14T05:00:00Z", u"1.0.0.15", u"1.0.0.14", std::nullopt,
         InstallOutcome::FileVersionDiffers,
         u"plx.exe was not installed: it is signed as version 1.0.0.15, but the file itself is version 1.0.0.14."},
        {"a file with no version", u"1.0.0.15", "2026-12-14T05:00:00Z", u"1.0.0.15", u"", std::nullopt,
         InstallOutcome::FileVersionDiffers,
         u"plx.exe was not installed: it is signed as version 1.0.0.15, but the file itself is a file with no version."},
        {"signed before the build installed last", u"1.0.0.15", "2026-12-13T23:59:59Z", u"1.0.0.15", u"1.0.0.15",
         "2026-12-14T00:00:00Z", InstallOutcome::OlderThanInstalled,
         u"plx.exe was not installed: it was signed at 2026-12-13T23:59:59Z, before the build installed last "
         u"(2026-12-14T00:00:00Z); an older signed build is not installed again."},
    };
    for (const Case& c : cases) {
        const InstallFacts facts{u"plx.exe", c.signedVersion, c.signedIssued, c.announced, c.fileVersion, c.recorded};
        const auto refusal = InstallRefusal(facts);
        EXPECT_EQ(refusal, c.refusal) << c.what;
        // The message is checked only for refusals; accepted cases carry an empty one that is
        // never compared.
        if (refusal) {
            EXPECT_EQ(RefusalMessage(*refusal, facts), c.message) << c.what;
        }
    }
}

// Each outcome the helper can end with says what became of the file, in words of its own.
TEST(InstallOutcomes, EveryExitCodeNamesTheFileAndTheReason) {
    // The third fact, 3, is the installer's exit code, as the message for code 15 shows.
    const HelperRunFacts facts{u"plx.exe", u"C:\\Program Files (x86)\\vorl\\plx\\plx.exe", 3};
    std::vector<UString> messages;
    // Codes 1 to 17 must each name the file, and each must differ from every message collected
    // before it, so no two outcomes share words.
    for (std::uint32_t code = 1; code <= 17; ++code) {
        const UString message = HelperOutcomeMessage(code, facts);
        EXPECT_NE(message.find(u"plx.exe"), UString::npos) << code;
        EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 0) << code << ": " << ToUtf8(message);
        messages.push_back(message);
    }
    // Exit code 0 is success and has no message.
    EXPECT_EQ(HelperOutcomeMessage(0, facts), u"");
    EXPECT_EQ(HelperOutcomeMessage(11, facts),
              u"plx.exe was not installed: the file \"C:\\Program Files (x86)\\vorl\\plx\\plx.exe\" could not be "
              u"replaced. It may be in use.");
    // The installer's outcome names the installer and its exit code, not a target path.
    EXPECT_EQ(HelperOutcomeMessage(15, {u"InstPLXRIcon.exe", u"", 3}), u"InstPLXRIcon.exe ended with exit code 3.");
    // A code beyond those outcomes is shown by its decimal value as the helper's own exit code,
    // and the file is called not confirmed rather than not installed.
    EXPECT_EQ(HelperOutcomeMessage(3221225477u, facts),
              u"plx.exe is not confirmed: the install helper ended with exit code 3221225477.");
}

}  // namespace
