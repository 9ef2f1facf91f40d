// Key files as the openssl command writes them, and the ones a P-256 signature cannot come from.
#include <string>

#include <gtest/gtest.h>

#include "network/net_base64.h"
#include "signing/signature_file.h"
#include "signing/signing_keys.h"
#include "support/temp_prefix.h"

namespace {

// A key of "openssl ecparam -name prime256v1 -genkey": its parameters first, then SEC 1.
const std::string kSec1 =
    "-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n"
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHcCAQEEIAEpOHcl49DaHBGibHHxYC7js43Uu2EztjMCIK77LbNeoAoGCCqGSM49\n"
    "AwEHoUQDQgAETaopo3Vf5z/VwGCj1stDmapQjX73CTQaAHYpakQxS5rujZfOPHpY\n"
    "J/6urdWsDyUDKpme53VAoXFKmdjugeS5KQ==\n"
    "-----END EC PRIVATE KEY-----\n";
const std::string kSec1Public =
    "-----BEGIN PUBLIC KEY-----\r\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAETaopo3Vf5z/VwGCj1stDmapQjX73\r\n"
    "CTQaAHYpakQxS5rujZfOPHpYJ/6urdWsDyUDKpme53VAoXFKmdjugeS5KQ==\r\n"
    "-----END PUBLIC KEY-----\r\n";
const std::string kSec1Point =
    "4daa29a3755fe73fd5c060a3d6cb4399aa508d7ef709341a0076296a44314b9a"
    "ee8d97ce3c7a5827feaeadd5ac0f25032a999ee77540a1714a99d8ee81e4b929";
const std::string kSec1Scalar = "0129387725e3d0da1c11a26c71f1602ee3b38dd4bb6133b6330220aefb2db35e";

std::string Pem(const std::string& label, const std::string& body) {
    return "-----BEGIN " + label + "-----\n" + body + "\n-----END " + label + "-----\n";
}

std::string Bytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A public key of the test's own DER, given in hexadecimal.
std::string PublicPem(const std::string& hex) { return Pem("PUBLIC KEY", EncodeBase64(Bytes(hex))); }

template <typename Read>
std::string Refusal(Read read, const std::string& text) {
    try {
        read(text);
    } catch (const EKeyFile& e) {
        return e.what();
    }
    return "read";
}

TEST(SigningKeys, TheFormsOpensslWrites) {
    // openssl genpkey (PKCS #8) and its public half, as the repository's test key is.
    const platform::P256PrivateKey test = ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY));
    std::string publicFile = VORL_TEST_SIGNING_KEY;
    publicFile.replace(publicFile.rfind(".pem"), 4, ".pub.pem");
    const platform::P256PublicKey testPublic = ReadPublicKey(ReadWholeFile(publicFile));
    EXPECT_EQ(LowerHex(test.publicKey), LowerHex(testPublic));
    EXPECT_EQ(LowerHex(testPublic),
              "2fdf91b54348b362dd2c998bc46fb46f0ff1bf3052b64d3801a04e5d5fad0475"
              "51d80100c8bdb6ed218e7ec50d1e359e4772df34c06634f99d8061dd1f3b2846");
    EXPECT_EQ(LowerHex(test.d), "3a4a8cdb04366e8fe37f34670812a55a5f0280ede72f237fd67f526b558bc79d");
    // openssl ecparam -genkey (SEC 1 after the parameters), and a public key with CR LF lines.
    const platform::P256PrivateKey sec1 = ReadPrivateKey(kSec1);
    EXPECT_EQ(LowerHex(sec1.publicKey), kSec1Point);
    EXPECT_EQ(LowerHex(sec1.d), kSec1Scalar);
    EXPECT_EQ(LowerHex(ReadPublicKey(kSec1Public)), kSec1Point);
}

TEST(SigningKeys, PublicKeysThatAreNotOnesToCheckWith) {
    const std::string notP256 = "The key is not a P-256 key (ECDSA on prime256v1).";
    struct Case { std::string what; std::string text; std::string reason; };
    const Case cases[] = {
        {"P-384", Pem("PUBLIC KEY", "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEo7S2Qios2xatJN4H0B7lm1mfZlYVQ7b2\n"
                                    "13U8H0IQn4gsHeGvltR1NdVngEiAdzljve+0J0Ot/mvw29AJFuMFFa7xHV/tMHkO\n"
                                    "J4rjQqpmYY2dlT8NpU+sd3T+TMtG5Ji1"), notP256},
        {"RSA", Pem("PUBLIC KEY", "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDBIDonVozSvr8dHVtRR2rC7c1/\n"
                                  "kkX+BMklA0Oj+fkPcHx/5vUVVnC12TKUSF20sJUDaApTyHT37PsUu1YJGweMgZUG\n"
                                  "rsGEjWBsvXbID6DQp5gSsaGkiIrFLJ3/KPGzjWh7EDtOPKLBIqd2I0mTDbgQTgV+\n"
                                  "mj+jLST1CVdObMuscwIDAQAB"), notP256},
        {"compressed", Pem("PUBLIC KEY", "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgADTaopo3Vf5z/VwGCj1stDmapQjX73\nCTQaAHYpakQxS5o="),
         "The key's point is compressed; write it uncompressed, as openssl does by default."},
        {"private", kSec1, "The file holds a private key; give its public half (openssl pkey -in KEY -pubout)."},
        {"nothing", "hello\n", "The file holds no PEM public key."},
        {"no end", kSec1Public.substr(0, kSec1Public.find("-----END")), "The \"PUBLIC KEY\" block has no end line."},
        {"not base64", Pem("PUBLIC KEY", "MFkw*EwYH"), "The \"PUBLIC KEY\" block is not base64."},
        {"two keys", kSec1Public + kSec1Public, "The file holds more than one key."},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(ReadPublicKey, c.text), c.reason) << c.what;
}

// Every length and tag of the DER is checked against what is there: the good key, then each byte
// that could mislead a reader changed.
TEST(SigningKeys, TheDerOfAPublicKeyIsReadStrictly) {
    const std::string head = "3059301306072a8648ce3d020106082a8648ce3d030107034200";
    EXPECT_EQ(LowerHex(ReadPublicKey(PublicPem(head + "04" + kSec1Point))), kSec1Point);
    struct Case { std::string what; std::string hex; std::string reason; };
    const std::string malformed = "The key is malformed.";
    const Case cases[] = {
        {"cut short", (head + "04" + kSec1Point).substr(0, 120), malformed},
        {"a byte after the key", head + "04" + kSec1Point + "00", malformed},
        {"a byte after the point", "305a301306072a8648ce3d020106082a8648ce3d030107034300" "04" + kSec1Point + "00",
         "The key is not a P-256 key (ECDSA on prime256v1)."},
        {"the point's length past the end", "3059301306072a8648ce3d020106082a8648ce3d030107034300" "04" + kSec1Point, malformed},
        {"a length in the long form where the short one does", "308159301306072a8648ce3d020106082a8648ce3d030107034200" "04" + kSec1Point, malformed},
        {"an indefinite length", "3080301306072a8648ce3d020106082a8648ce3d030107034200" "04" + kSec1Point + "0000", malformed},
        {"a set for the sequence", "3159301306072a8648ce3d020106082a8648ce3d030107034200" "04" + kSec1Point, malformed},
        {"unused bits in the point", "3059301306072a8648ce3d020106082a8648ce3d030107034201" "04" + kSec1Point,
         "The key is not a P-256 key (ECDSA on prime256v1)."},
        {"the curve P-256K", "3056301006072a8648ce3d020106052b8104000a034200" "04" + kSec1Point,
         "The key is not a P-256 key (ECDSA on prime256v1)."},
        {"the algorithm's parameters left out", "304f300906072a8648ce3d0201034200" "04" + kSec1Point,
         "The key is not a P-256 key (ECDSA on prime256v1)."},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(ReadPublicKey, PublicPem(c.hex)), c.reason) << c.what;
}

TEST(SigningKeys, PrivateKeysThatCannotSign) {
    const std::string encrypted = "The private key is encrypted; give it unencrypted (openssl pkey -in KEY -out PLAIN.pem).";
    struct Case { std::string what; std::string text; std::string reason; };
    const Case cases[] = {
        {"encrypted PKCS #8", Pem("ENCRYPTED PRIVATE KEY", "MIHsMFcGCSqGSIb3DQEFDTBKMCkGCSqGSIb3DQEFDDAcBAh8HWA5vExsKgICCAAw"),
         encrypted},
        {"encrypted SEC 1", Pem("EC PRIVATE KEY", "Proc-Type: 4,ENCRYPTED\nDEK-Info: AES-128-CBC,62F39AAF62D780559F7B0360E7201470\n\nMHcC"),
         encrypted},
        // openssl ec -no_public: the point would have to be computed, which a signer of CNG's needs.
        {"no public point", Pem("EC PRIVATE KEY", "MDECAQEEIAEpOHcl49DaHBGibHHxYC7js43Uu2EztjMCIK77LbNeoAoGCCqGSM49\nAwEH"),
         "The key lacks its public point; write it with openssl, which keeps it."},
        {"public", kSec1Public, "The file holds a public key; signing needs the private key."},
        {"P-384", Pem("PRIVATE KEY", "MIG2AgEAMBAGByqGSM49AgEGBSuBBAAiBIGeMIGbAgEBBDBPsXw8QhW62JcbFHbV\n"
                                     "F5Qx2fqbBU1cijl2G4l1ji1B627GpcAjaKTo3PvqVf1KCBOhZANiAASjtLZCKizb\n"
                                     "Fq0k3gfQHuWbWZ9mVhVDtvbXdTwfQhCfiCwd4a+W1HU11WeASIB3OWO977QnQ63+\n"
                                     "a/Db0AkW4wUVrvEdX+0weQ4niuNCqmZhjZ2VPw2lT6x3dP5My0bkmLU="),
         "The key is not a P-256 key (ECDSA on prime256v1)."},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(ReadPrivateKey, c.text), c.reason) << c.what;
}

}  // namespace
