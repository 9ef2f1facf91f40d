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
const std::string kGood = "file plx.exe\nsha256 " + kDigest + "\nsignature " + kSignature + "\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(SignatureFile, ReadsWhatItWrites) {
    const SignatureFile file = ParseSignatureFile(kGood);
    EXPECT_EQ(file.fileName, "plx.exe");
    EXPECT_EQ(LowerHex(file.digest), kDigest);
    EXPECT_EQ(EncodeBase64(std::string(reinterpret_cast<const char*>(file.signature.data()), 64)), kSignature);
    EXPECT_EQ(SignatureFileText(file), kGood);
    EXPECT_EQ(SignedLines(file.fileName, file.digest), "file plx.exe\nsha256 " + kDigest + "\n");
}

TEST(SignatureFile, RefusesEveryOtherText) {
    const std::string line1 = "line 1 is not \"file\", a blank and a file name";
    const std::string line2 = "line 2 is not \"sha256\", a blank and 64 lowercase hexadecimal digits";
    const std::string line3 = "line 3 is not \"signature\", a blank and the base64 of 64 bytes";
    const std::string lines = "it is not three lines, each ended by a line feed";
    struct Case { std::string text; std::string reason; };
    const Case cases[] = {
        {"", lines},
        {kGood.substr(0, kGood.size() - 1), lines},
        {kGood + "\n", lines},
        {kGood + "comment\n", lines},
        {"\n" + kGood, lines},
        {Replaced(kGood, "\n", "\r\n"), "its lines end in CR LF, not in a line feed alone"},
        {kGood + std::string(1024 - kGood.size() + 1, 'x'), "it is longer than 1024 bytes"},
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
        {Replaced(kGood, "sha256 ", "sha256  "), line2},
        {Replaced(kGood, "sha256 ", "SHA256 "), line2},
        {Replaced(kGood, kDigest, kDigest.substr(1)), line2},
        {Replaced(kGood, kDigest, kDigest + "0"), line2},
        {Replaced(kGood, kDigest, "9060E4" + kDigest.substr(6)), line2},
        {Replaced(kGood, kDigest, "g" + kDigest.substr(1)), line2},
        {Replaced(kGood, "signature ", "signature  "), line3},
        {Replaced(kGood, kSignature, kSignature.substr(0, 86)), line3},
        {Replaced(kGood, kSignature, kSignature.substr(0, 84) + "===="), line3},
        // The bits the padding leaves unused must be zero: "B" in place of the last "A" sets one.
        {Replaced(kGood, kSignature, kSignature.substr(0, 85) + "B=="), line3},
        {Replaced(kGood, kSignature, EncodeBase64(std::string(63, 'x'))), line3},
        {Replaced(kGood, kSignature, EncodeBase64(std::string(65, 'x'))), line3},
        {Replaced(kGood, kSignature, kSignature.substr(0, 40) + "\t" + kSignature.substr(41)), line3},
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
