// The system's SHA-256 and P-256 signatures, on each platform's own library (CNG under wine).
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypto.h"
#include "signing/signature_file.h"
#include "signing/signing_keys.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

namespace {

std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text.data(), text.size())); }

platform::Sha256Digest Digest(const std::string& text) {
    platform::Sha256 sha;
    sha.Update(Bytes(text));
    return sha.Finish();
}

platform::P256PrivateKey TestKey() { return ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY)); }

TEST(Sha256, KnownDigestsWhateverThePieces) {
    struct Case { std::string input; std::string digest; };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Longer than one block of the hash, and cut at awkward places below.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowerHex(Digest(c.input)), c.digest) << c.input.size();
        platform::Sha256 pieces;
        for (std::size_t at = 0; at < c.input.size(); at += 63) pieces.Update(Bytes(c.input.substr(at, 63)));
        pieces.Update({});
        EXPECT_EQ(LowerHex(pieces.Finish()), c.digest) << "in pieces: " << c.input.size();
    }
}

TEST(P256, ASignatureVerifiesOnlyForItsKeyAndDigest) {
    const platform::P256PrivateKey key = TestKey();
    const platform::P256PublicKey other = ReadPrivateKey(ReadWholeFile(VORL_UNTRUSTED_KEY)).publicKey;
    const platform::Sha256Digest digest = Digest("the signed lines");
    const platform::P256Signature signature = platform::SignP256(key, digest);
    EXPECT_TRUE(platform::VerifyP256(key.publicKey, digest, signature));
    EXPECT_FALSE(platform::VerifyP256(other, digest, signature)) << "another key";
    EXPECT_FALSE(platform::VerifyP256(key.publicKey, Digest("other lines"), signature)) << "another digest";
    for (const std::size_t bit : {0u, 255u, 256u, 511u}) {
        platform::P256Signature flipped = signature;
        flipped[bit / 8] ^= std::byte(0x80 >> (bit % 8));
        EXPECT_FALSE(platform::VerifyP256(key.publicKey, digest, flipped)) << "bit " << bit;
    }
}

// Signatures no signer makes are refused like any other, not taken for a failure of the system.
TEST(P256, OutOfRangeSignaturesDoNotVerify) {
    const platform::P256PrivateKey key = TestKey();
    const platform::Sha256Digest digest = Digest("the signed lines");
    const platform::P256Signature good = platform::SignP256(key, digest);
    platform::P256Signature zeros{};
    platform::P256Signature ones;
    ones.fill(std::byte{0xFF});
    platform::P256Signature zeroR = good;
    std::fill(zeroR.begin(), zeroR.begin() + 32, std::byte{0});
    // s equal to the order n of the curve's group, the first value out of range.
    platform::P256Signature order = good;
    std::fill(order.begin() + 32, order.end(), std::byte{0});
    const std::string n = "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
    for (std::size_t i = 0; i < 32; ++i) order[32 + i] = std::byte(std::stoi(n.substr(2 * i, 2), nullptr, 16));
    for (const auto& [name, signature] : {std::pair{"zeros", zeros}, std::pair{"all ones", ones},
                                          std::pair{"r zero", zeroR}, std::pair{"s the order", order}})
        EXPECT_FALSE(platform::VerifyP256(key.publicKey, digest, signature)) << name;
}

// libcrypto refuses such a point, and so does CNG, which validates the public keys it imports
// unless told not to; wine's CNG takes some (a point whose coordinates it can read), and then
// nothing verifies with them.
TEST(P256, APointOffTheCurveIsNoKey) {
    const platform::P256PrivateKey test = TestKey();
    platform::P256PublicKey offCurve = test.publicKey;
    offCurve[63] ^= std::byte{1};
    const platform::P256PublicKey zeros{};
    const platform::Sha256Digest digest = Digest("x");
    const platform::P256Signature signature = platform::SignP256(test, digest);
    for (const auto& key : {offCurve, zeros}) {
        if (!UnderWine()) {
            EXPECT_THROW(platform::VerifyP256(key, digest, signature), platform::ECryptoKeyError);
            continue;
        }
        try {
            EXPECT_FALSE(platform::VerifyP256(key, digest, signature));
        } catch (const platform::ECryptoKeyError&) {
        }
    }
}

}  // namespace
