// The build string a signature file names: the FileVersion the program reads, trimmed as it
// trims it, in UTF-8, and every one that a version line cannot hold refused with its reason.
#include <string>

#include <gtest/gtest.h>

#include "base/strutils.h"
#include "signing/signature_file.h"
#include "signing/signed_version.h"

namespace {

template <typename Text>
Text Repeated(const Text& text, int times) {
    Text repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

const UString kEuro = u"\u20ac";             // three bytes of UTF-8
const std::string kEuro8 = "\xE2\x82\xAC";

TEST(SignedVersion, TheBuildStringTrimmedInUtf8) {
    struct Case { UString fileVersion; std::string version; };
    const Case cases[] = {
        {u"1.0.0.15", "1.0.0.15"},
        {u"1.0.0.15 ", "1.0.0.15"},
        {UString(u"\t 1.0.0.15\r\n\0", 14), "1.0.0.15"},
        {u"1.0.0.16 Beta", "1.0.0.16 Beta"},
        {u"2.0  B\u00eata \u2013 \U0001F680", "2.0  B\xC3\xAAta \xE2\x80\x93 \xF0\x9F\x9A\x80"},
        {u"\u00a0" u"1.0\u00a0", "\xC2\xA0" "1.0\xC2\xA0"},  // a no-break space is not trimmed
        {u"", ""},
        {u" \t ", ""},
        {UString(255, u'v'), std::string(255, 'v')},
        {Repeated(kEuro, 85), Repeated(kEuro8, 85)},  // 255 bytes
        {u" " + Repeated(kEuro, 85) + u" ", Repeated(kEuro8, 85)},
    };
    for (const Case& c : cases) {
        const std::string version = SignedVersionText(c.fileVersion);
        EXPECT_EQ(version, c.version) << c.version;
        EXPECT_TRUE(version.empty() || IsSignableVersion(version)) << c.version;
    }
}

TEST(SignedVersion, RefusesWhatALineCannotHold) {
    struct Case { UString fileVersion; std::string reason; };
    const Case cases[] = {
        {u"1.0\t0.15", "its FileVersion holds the control character U+0009, which a signature file cannot carry"},
        {u"1.0\n0.15", "its FileVersion holds the control character U+000A, which a signature file cannot carry"},
        {u"1.0\u007f", "its FileVersion holds the control character U+007F, which a signature file cannot carry"},
        {UString(u"1.0\0x", 5), "its FileVersion holds the control character U+0000, which a signature file cannot carry"},
        {u"1.0 \xD83D", "its FileVersion holds half of a surrogate pair alone (U+D83D), which UTF-8 cannot carry"},
        {u"1.0 \xDE80 x", "its FileVersion holds half of a surrogate pair alone (U+DE80), which UTF-8 cannot carry"},
        {u"1.0 \xDE80\xD83D", "its FileVersion holds half of a surrogate pair alone (U+DE80), which UTF-8 cannot carry"},
        {UString(256, u'v'), "its FileVersion is 256 bytes long in UTF-8, more than the 255 a signature file carries"},
        {Repeated(kEuro, 85) + u"v", "its FileVersion is 256 bytes long in UTF-8, more than the 255 a signature file carries"},
        {Repeated(UString(u"\u00e9"), 200), "its FileVersion is 400 bytes long in UTF-8, more than the 255 a signature file carries"},
    };
    for (const Case& c : cases) {
        try {
            SignedVersionText(c.fileVersion);
            ADD_FAILURE() << "signed: " << ToUtf8(c.fileVersion);
        } catch (const EMalformedSignature& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

}  // namespace
