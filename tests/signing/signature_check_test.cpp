// A file against its signature file: every reason a file is refused, and signatures of the
// openssl command and of CNG, each checked by the other library.
#include <filesystem>
#include <string>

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

TEST(SignatureCheck, EveryReasonToRefuse) {
    const std::string plx = "MZ the published build";
    const std::string good = SignatureFileOf("plx.exe", plx);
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
        {"malformed", plx, "file plx.exe\n", "plx.exe.sig is malformed: it is not three lines, each ended by a line feed"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal("plx.exe", c.bytes, c.signatureFile), c.refusal) << c.what;
    // A file of the attacker's with its digest written into the signature file: the signature is
    // over that line too.
    const auto refusal = SignatureRefusal("plx.exe", ParseSignatureFile(otherDigest).digest, otherDigest, TestPublicKey());
    EXPECT_EQ(refusal, std::optional<UString>(u"the signature does not match"));
}

// Wine's CNG takes a point off the curve (platform/crypto_test.cpp); nothing verifies with it there.
TEST(SignatureCheck, AKeyOffTheCurveIsNoKeyToCheckWith) {
    platform::P256PublicKey key = TestPublicKey();
    key[0] ^= std::byte{1};
    const auto check = [&] { return SignatureRefusal("plx.exe", DigestOf("x"), SignatureFileOf("plx.exe", "x"), key); };
    if (UnderWine()) EXPECT_EQ(check(), std::optional<UString>(u"the signature does not match"));
    else EXPECT_THROW(check(), platform::ECryptoKeyError);
}

// Files signed by the openssl command (openssl dgst -sign, its DER turned into r and s) and by
// CNG (vorlnet sign under wine), with the test key: each platform's library checks both.
TEST(SignatureCheck, SignaturesOfTheOtherLibraryVerify) {
    for (const std::string name : {"openssl_signed.txt", "cng_signed.txt"}) {
        const fs::path file = fs::path(VORL_SIGNED_FIXTURES_DIR) / name;
        const std::string bytes = ReadWholeFile(file);
        const std::string signatureFile = ReadWholeFile(fs::path(file) += ".sig");
        EXPECT_EQ(Refusal(name, bytes, signatureFile), std::nullopt) << name;
        EXPECT_EQ(Refusal(name, bytes + " ", signatureFile), "its SHA-256 is not the one " + name + ".sig was made for");
    }
}

TEST(SignatureCheck, SigningRefusesAKeyWhoseHalvesDoNotBelongTogether) {
    platform::P256PrivateKey key = ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY));
    key.publicKey = ReadPrivateKey(ReadWholeFile(VORL_UNTRUSTED_KEY)).publicKey;
    EXPECT_THROW(SignatureFileFor("plx.exe", DigestOf("x"), key), platform::ECryptoKeyError);
    EXPECT_THROW(SignatureFileFor("dl/plx.exe", DigestOf("x"), ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY))),
                 EMalformedSignature);
}

}  // namespace
