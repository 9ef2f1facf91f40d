// A file against its signature file: every reason a file is refused, and signatures of the
// openssl command and of CNG, each checked by the other library.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "base/strutils.h"
#include "signing/signature_check.h"
#include "signing/signature_file.h"
#include "signing/signing_keys.h"
#include "support/signatures.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

namespace fs = std::filesystem;

namespace {

platform::P256PublicKey TestPublicKey() { return ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY)).publicKey; }

std::optional<std::string> Refusal(const std::string& name, const std::string& bytes, const std::string& signatureFile) {
    const auto refusal = SignatureRefusal(name, DigestOf(bytes), signatureFile, TestPublicKey());
    return refusal ? std::optional(ToUtf8(*refusal)) : std::nullopt;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(SignatureCheck, EveryReasonToRefuse) {
    const std::string plx = "MZ the published build";
    const std::string good = SignatureFileOf("plx.exe", plx, Signer::TestKey, {"1.0.0.15", "2026-12-14T05:37:56Z"});
    // Another base64 character in the signature, another hexadecimal digit in the digest.
    std::string forged = good;
    char& inSignature = forged[forged.find("signature ") + 30];
    inSignature = inSignature == 'A' ? 'B' : 'A';
    std::string otherDigest = good;
    char& inDigest = otherDigest[otherDigest.find("sha256 ") + 7];
    inDigest = inDigest == '0' ? '1' : '0';
    struct Case { std::string what; std::string bytes; std::string signatureFile; std::optional<std::string> refusal; };
    const Case cases[] = {
        {"signed", plx, good, std::nullopt},
        {"an empty file, signed", "", SignatureFileOf("plx.exe", ""), std::nullopt},
        {"another file's signature", plx, SignatureFileOf("tkr.exe", plx), "plx.exe.sig is the signature of tkr.exe"},
        {"the name in another case", plx, SignatureFileOf("PLX.EXE", plx), "plx.exe.sig is the signature of PLX.EXE"},
        {"a byte changed after signing", plx.substr(0, 5) + "X" + plx.substr(6), good,
         "its SHA-256 is not the one plx.exe.sig was made for"},
        {"a byte added after signing", plx + "\n", good, "its SHA-256 is not the one plx.exe.sig was made for"},
        {"another key's signature", plx, SignatureFileOf("plx.exe", plx, Signer::Untrusted), "the signature does not match"},
        {"a signature changed", plx, forged, "the signature does not match"},
        {"malformed", plx, "file plx.exe\n", "plx.exe.sig is malformed: it is not five lines, each ended by a line feed"},
        {"signed in the earlier form", plx,
         Replaced(Replaced(good, "version 1.0.0.15\n", ""), "issued 2026-12-14T05:37:56Z\n", ""),
         "plx.exe.sig is malformed: it is in the earlier three-line form, without the version and time of signing this "
         "program requires"},
        // The build and the time of signing are the publisher's word as much as the digest.
        {"another version written in", plx, Replaced(good, "1.0.0.15", "1.0.0.16"), "the signature does not match"},
        {"the version taken out", plx, Replaced(good, "version 1.0.0.15", "version"), "the signature does not match"},
        {"another time written in", plx, Replaced(good, "2026-12-14", "2026-12-15"), "the signature does not match"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal("plx.exe", c.bytes, c.signatureFile), c.refusal) << c.what;
    // A file of the attacker's with its digest written into the signature file: the signature is
    // over that line too.
    const auto refusal = SignatureRefusal("plx.exe", ParseSignatureFile(otherDigest).digest, otherDigest, TestPublicKey());
    EXPECT_EQ(refusal, std::optional<UString>(u"the signature does not match"));
}

// What a signature file that verifies says of its file, for the updater to go by.
TEST(SignatureCheck, AFileThatVerifiesGivesItsSignatureFile) {
    const std::string plx = "MZ the published build";
    struct Case { SignedAs as; std::string version; };
    const Case cases[] = {
        {{"1.0.0.16 Beta", "2028-02-29T23:59:59Z"}, "1.0.0.16 Beta"},
        {{"2.0 B\xC3\xAAta", "2026-12-14T05:37:56Z"}, "2.0 B\xC3\xAAta"},
        {{std::nullopt, "2026-12-14T05:37:56Z"}, ""},
    };
    for (const Case& c : cases) {
        const std::string text = SignatureFileOf("plx.exe", plx, Signer::TestKey, c.as);
        const SignatureVerdict verdict = VerifySignatureFile("plx.exe", DigestOf(plx), text, TestPublicKey());
        ASSERT_TRUE(std::holds_alternative<SignatureFile>(verdict)) << ToUtf8(std::get<UString>(verdict));
        const SignatureFile& file = std::get<SignatureFile>(verdict);
        EXPECT_EQ(file.fileName, "plx.exe");
        EXPECT_EQ(file.version, c.version);
        EXPECT_EQ(file.issued, *c.as.issued);
        EXPECT_EQ(file.digest, DigestOf(plx));
        EXPECT_EQ(SignatureFileText(file), text);
    }
    const SignatureVerdict refused = VerifySignatureFile("plx.exe", DigestOf(plx + "x"), SignatureFileOf("plx.exe", plx),
                                                         TestPublicKey());
    EXPECT_EQ(std::get<UString>(refused), u"its SHA-256 is not the one plx.exe.sig was made for");
}

// Wine's CNG takes a point off the curve (platform/crypto_test.cpp); nothing verifies with it there.
TEST(SignatureCheck, AKeyOffTheCurveIsNoKeyToCheckWith) {
    platform::P256PublicKey key = TestPublicKey();
    key[0] ^= std::byte{1};
    const auto check = [&] { return SignatureRefusal("plx.exe", DigestOf("x"), SignatureFileOf("plx.exe", "x"), key); };
    if (UnderWine()) EXPECT_EQ(check(), std::optional<UString>(u"the signature does not match"));
    else EXPECT_THROW(check(), platform::ECryptoKeyError);
}

// Files signed by the openssl command (openssl dgst -sign over the first four lines, its DER
// turned into r and s) and by CNG (vorlnet sign under wine), with the test key: each platform's
// library checks both.
TEST(SignatureCheck, SignaturesOfTheOtherLibraryVerify) {
    for (const std::string name : {"openssl_signed.txt", "cng_signed.txt"}) {
        const fs::path file = fs::path(VORL_SIGNED_FIXTURES_DIR) / name;
        const std::string bytes = ReadWholeFile(file);
        const std::string signatureFile = ReadWholeFile(fs::path(file) += ".sig");
        EXPECT_EQ(Refusal(name, bytes, signatureFile), std::nullopt) << name;
        EXPECT_EQ(Refusal(name, bytes + " ", signatureFile), "its SHA-256 is not the one " + name + ".sig was made for");
        EXPECT_EQ(Refusal(name, bytes, Replaced(signatureFile, "version", "version 1")), "the signature does not match");
    }
}

TEST(SignatureCheck, SigningRefusesWhatALineCannotHold) {
    const platform::P256PrivateKey key = ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY));
    const std::string version = "\"{}\" cannot be a signature file's version, which is 1 to 255 bytes of UTF-8 without "
                                "control characters or a blank at either end";
    const std::string issued =
        "\"{}\" is not a time of signing, which is a real UTC date and time as YYYY-MM-DDThh:mm:ssZ";
    struct Case { std::string name; std::string version; std::string issued; std::string reason; };
    const Case cases[] = {
        {"dl/plx.exe", "1.0", "2026-12-14T05:37:56Z",
         "\"dl/plx.exe\" cannot be named in a signature file, whose names are 1 to 255 characters of printable ASCII "
         "without blanks or slashes"},
        {"plx.exe", " 1.0", "2026-12-14T05:37:56Z", Replaced(version, "{}", " 1.0")},
        {"plx.exe", "1.0\t1", "2026-12-14T05:37:56Z", Replaced(version, "{}", "1.0\t1")},
        {"plx.exe", std::string(256, 'v'), "2026-12-14T05:37:56Z", Replaced(version, "{}", std::string(256, 'v'))},
        {"plx.exe", "1.0", "2027-02-29T00:00:00Z", Replaced(issued, "{}", "2027-02-29T00:00:00Z")},
        {"plx.exe", "1.0", "", Replaced(issued, "{}", "")},
    };
    for (const Case& c : cases) {
        try {
            SignatureFileFor(c.name, c.version, c.issued, DigestOf("x"), key);
            ADD_FAILURE() << "signed: " << c.reason;
        } catch (const EMalformedSignature& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

TEST(SignatureCheck, SigningRefusesAKeyWhoseHalvesDoNotBelongTogether) {
    platform::P256PrivateKey key = ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY));
    key.publicKey = ReadPrivateKey(ReadWholeFile(VORL_UNTRUSTED_KEY)).publicKey;
    EXPECT_THROW(SignatureFileFor("plx.exe", "1.0", "2026-12-14T05:37:56Z", DigestOf("x"), key), platform::ECryptoKeyError);
}

}  // namespace
