// The signature file's text: what is written, and every way a text fails to be one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/net_base64.h"
#include "signing/signature_file.h"

namespace {

const std::string kDigest = "9060e4b5ebd3420d9caa425670cb1feebd60390dc24717fa2718d8f6684a5d3c";
const std::string kSignature =
    "mscNmDHwXwkpasXYYtGbBl93ziJbXt2Jx0OE+WHv14rqqcOFdWrQm5ncuodBZWobmEnFuA/1uVBhBcN8+AXPVA==";
const std::string kSigned = "file plx.exe\nversion 1.0.0.15\nissued 2026-12-14T05:37:56Z\nsha256 " + kDigest + "\n";
const std::string kGood = kSigned + "signature " + kSignature + "\n";

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(SignatureFile, ReadsWhatItWrites) {
    const SignatureFile file = ParseSignatureFile(kGood);
    EXPECT_EQ(file.fileName, "plx.exe");
    EXPECT_EQ(file.version, "1.0.0.15");
    EXPECT_EQ(file.issued, "2026-12-14T05:37:56Z");
    EXPECT_EQ(LowerHex(file.digest), kDigest);
    EXPECT_EQ(EncodeBase64(std::string(reinterpret_cast<const char*>(file.signature.data()), 64)), kSignature);
    EXPECT_EQ(SignatureFileText(file), kGood);
    EXPECT_EQ(SignedLines(file), kSigned);
}

// A build string is kept byte for byte: blanks inside it, any character of Unicode, as long as a
// line can hold.
TEST(SignatureFile, EveryFormOfTheVersionLine) {
    struct Case { std::string line; std::string version; };
    const Case cases[] = {
        {"version", ""},
        {"version 1.0.0.16 Beta", "1.0.0.16 Beta"},
        {"version 1.0  rc 2", "1.0  rc 2"},
        {"version 2.0 B\xC3\xAAta \xE2\x80\x93 \xF0\x9F\x9A\x80", "2.0 B\xC3\xAAta \xE2\x80\x93 \xF0\x9F\x9A\x80"},
        {"version \xC2\xA0", "\xC2\xA0"},  // a no-break space is no blank
        {"version " + std::string(255, 'v'), std::string(255, 'v')},
        {"version " + Repeated("\xE2\x82\xAC", 85), Repeated("\xE2\x82\xAC", 85)},  // 255 bytes, 85 characters
    };
    for (const Case& c : cases) {
        const std::string text = Replaced(kGood, "version 1.0.0.15", c.line);
        const SignatureFile file = ParseSignatureFile(text);
        EXPECT_EQ(file.version, c.version) << c.line;
        EXPECT_EQ(SignatureFileText(file), text) << c.line;
    }
}

TEST(SignatureFile, RefusesEveryOtherText) {
    const std::string line1 = "line 1 is not \"file\", a blank and a file name";
    const std::string line2 = "line 2 is not \"version\" alone, nor \"version\", a blank and a build string of 1 to 255 "
                              "bytes of UTF-8 without control characters or a blank at either end";
    const std::string line3 = "line 3 is not \"issued\", a blank and a real UTC date and time as YYYY-MM-DDThh:mm:ssZ";
    const std::string line4 = "line 4 is not \"sha256\", a blank and 64 lowercase hexadecimal digits";
    const std::string line5 = "line 5 is not \"signature\", a blank and the base64 of 64 bytes";
    const std::string lines = "it is not five lines, each ended by a line feed";
    const std::string earlier =
        "it is in the earlier three-line form, without the version and time of signing this program requires";
    const std::string threeLines = "file plx.exe\nsha256 " + kDigest + "\nsignature " + kSignature + "\n";
    const std::string version = "version 1.0.0.15";
    const std::string issued = "issued 2026-12-14T05:37:56Z";
    struct Case { std::string text; std::string reason; };
    const Case cases[] = {
        {"", lines},
        {kGood.substr(0, kGood.size() - 1), lines},
        {kGood + "\n", lines},
        {kGood + "comment\n", lines},
        {"\n" + kGood, lines},
        {Replaced(kGood, version + "\n", ""), lines},
        {Replaced(kGood, issued + "\n", ""), lines},
        {Replaced(kGood, "\n", "\r\n"), "its lines end in CR LF, not in a line feed alone"},
        {kGood + std::string(1024 - kGood.size() + 1, 'x'), "it is longer than 1024 bytes"},
        // The form before the version and time were signed, and texts that only look like it.
        {threeLines, earlier},
        {"file tkr.exe\nsha256 x\nsignature y\n", earlier},
        {threeLines.substr(0, threeLines.size() - 1), lines},
        {"file plx.exe\nversion 1.0.0.15\nsignature " + kSignature + "\n", lines},
        {Replaced(kGood, "file plx.exe", "File plx.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file  plx.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file plx.exe "), line1},
        {Replaced(kGood, "file plx.exe", "file "), line1},
        {Replaced(kGood, "file plx.exe", "file"), line1},
        {Replaced(kGood, "file plx.exe", "file dl/plx.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file dl\\plx.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file pl\x01x.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file pl\xC3\xA9x.exe"), line1},
        {Replaced(kGood, "file plx.exe", "file " + std::string(256, 'p')), line1},
        // The version line: its keyword, its blanks, its length, its characters, its UTF-8.
        {Replaced(kGood, version, "Version 1.0.0.15"), line2},
        {Replaced(kGood, version, "version "), line2},
        {Replaced(kGood, version, "version  1.0.0.15"), line2},
        {Replaced(kGood, version, "version 1.0.0.15 "), line2},
        {Replaced(kGood, version, "version\t1.0.0.15"), line2},
        {Replaced(kGood, version, "version 1.0\t0.15"), line2},
        {Replaced(kGood, version, "version 1.0\x1F" "0.15"), line2},
        {Replaced(kGood, version, "version 1.0\x7F" "0.15"), line2},
        {Replaced(kGood, version, "version 1.0" + std::string(1, '\0') + "0.15"), line2},
        {Replaced(kGood, version, "version " + std::string(256, 'v')), line2},
        {Replaced(kGood, version, "version " + Repeated("\xE2\x82\xAC", 85) + "v"), line2},
        {Replaced(kGood, version, "version 1.0 B\xC3"), line2},                // cut short
        {Replaced(kGood, version, "version 1.0 \x80"), line2},                 // a continuation alone
        {Replaced(kGood, version, "version 1.0 \xC0\xAE"), line2},             // overlong "."
        {Replaced(kGood, version, "version 1.0 \xED\xA0\x80"), line2},         // a surrogate
        {Replaced(kGood, version, "version 1.0 \xF4\x90\x80\x80"), line2},     // past U+10FFFF
        {Replaced(kGood, version, "version 1.0 \xF8\x88\x80\x80\x80"), line2}, // five bytes
        {Replaced(kGood, version, "version 1.0 \xFF"), line2},
        {Replaced(kGood, version, "file plx.exe"), line2},
        // The time of signing: its shape, then a real date and time.
        {Replaced(kGood, issued, "Issued 2026-12-14T05:37:56Z"), line3},
        {Replaced(kGood, issued, "issued"), line3},
        {Replaced(kGood, issued, "issued "), line3},
        {Replaced(kGood, issued, "issued  2026-12-14T05:37:56Z"), line3},
        {Replaced(kGood, issued, "issued 2026-12-14T05:37:56Z "), line3},
        {Replaced(kGood, issued, "issued 2026-12-14T05:37:56"), line3},
        {Replaced(kGood, issued, "issued 2026-12-14T05:37:56+00:00"), line3},
        {Replaced(kGood, issued, "issued 2026-12-14T05:37:56.5Z"), line3},
        {Replaced(kGood, issued, "issued 2026-12-14 05:37:56Z"), line3},
        {Replaced(kGood, issued, "issued 2026-12-14t05:37:56z"), line3},
        {Replaced(kGood, issued, "issued 2026-12-31T24:00:00Z"), line3},
        {Replaced(kGood, issued, "issued 2027-02-29T00:00:00Z"), line3},
        {Replaced(kGood, issued, "issued 1"), line3},
        {Replaced(kGood, "sha256 ", "sha256  "), line4},
        {Replaced(kGood, "sha256 ", "SHA256 "), line4},
        {Replaced(kGood, kDigest, kDigest.substr(1)), line4},
        {Replaced(kGood, kDigest, kDigest + "0"), line4},
        {Replaced(kGood, kDigest, "9060E4" + kDigest.substr(6)), line4},
        {Replaced(kGood, kDigest, "g" + kDigest.substr(1)), line4},
        {Replaced(kGood, "signature ", "signature  "), line5},
        {Replaced(kGood, kSignature, kSignature.substr(0, 86)), line5},
        {Replaced(kGood, kSignature, kSignature.substr(0, 84) + "===="), line5},
        // The bits the padding leaves unused must be zero: "B" in place of the last "A" sets one.
        {Replaced(kGood, kSignature, kSignature.substr(0, 85) + "B=="), line5},
        {Replaced(kGood, kSignature, EncodeBase64(std::string(63, 'x'))), line5},
        {Replaced(kGood, kSignature, EncodeBase64(std::string(65, 'x'))), line5},
        {Replaced(kGood, kSignature, kSignature.substr(0, 40) + "\t" + kSignature.substr(41)), line5},
    };
    for (const Case& c : cases) {
        try {
            ParseSignatureFile(c.text);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const EMalformedSignature& e) {
            EXPECT_EQ(std::string(e.what()), c.reason) << c.text;
        }
    }
}

// The longest line of every kind, all in one file, within the limit on the whole text.
TEST(SignatureFile, TheLongestLinesFit) {
    const std::string longest = "file " + std::string(255, 'n') + "\nversion " + std::string(255, 'v') +
                                "\nissued 2026-12-14T05:37:56Z\nsha256 " + kDigest + "\nsignature " + kSignature + "\n";
    ASSERT_LE(longest.size(), kSignatureFileMost);
    EXPECT_EQ(SignatureFileText(ParseSignatureFile(longest)), longest);
}

TEST(SignatureFile, NamesALineCanHoldWhole) {
    for (const std::string& name : std::vector<std::string>{"plx.exe", "InstPLXRIcon.exe", "a", std::string(255, 'n'),
                                                            "~!#$%&'()+,;=@[]^_`{}"})
        EXPECT_TRUE(IsSignableName(name)) << name;
    for (const std::string& name :
         std::vector<std::string>{"", std::string(256, 'n'), "a b", "a/b", "a\\b", "a\x7F", "\xC3\xA9", "a\n"})
        EXPECT_FALSE(IsSignableName(name)) << name;
}

TEST(Base64, DecodesOnlyTheOneEncodingOfTheBytes) {
    struct Case { std::string text; std::optional<std::string> bytes; };
    const Case cases[] = {
        {"", std::string()},
        {"TQ==", std::string("M")},
        {"TWE=", std::string("Ma")},
        {"TWFu", std::string("Man")},
        {"AP8A", std::string("\0\xff\0", 3)},
        {"+/+/", std::string("\xfb\xff\xbf")},
        {"TR==", std::nullopt},   // unused bits set
        {"TWF=", std::nullopt},   // unused bits set
        {"TQ=", std::nullopt},    // not a group of four
        {"TQ", std::nullopt},
        {"T===", std::nullopt},
        {"====", std::nullopt},
        {"TQ==TWFu", std::nullopt},  // padding inside
        {"TW=u", std::nullopt},
        {"TW Fu", std::nullopt},
        {"TWFu\n", std::nullopt},
        {"TWF-", std::nullopt},      // the URL alphabet is another encoding
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
    for (const std::string& bytes : {std::string("\x01\x02\x03\x04\x05", 5), std::string(64, '\xA5')})
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
}

}  // namespace
