// One-time passwords: our digests against their published values, the answers of the
// one-time-password standard's vectors, and the challenges servers put in their replies.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/net_hash.h"
#include "network/net_otp.h"

namespace {

template <std::size_t N>
std::string Hex(const std::array<std::uint8_t, N>& digest) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : digest) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(OtpHash, DigestsMatchTheirPublishedValues) {
    const std::string digits80 = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    const std::string sha1Two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(Hex(HashMD4(Bytes(""))), "31d6cfe0d16ae931b73c59d7e0c089c0");
    EXPECT_EQ(Hex(HashMD4(Bytes("abc"))), "a448017aaf21d8525fc10ae87aa6729d");
    EXPECT_EQ(Hex(HashMD4(Bytes(digits80))), "e33b4ddc9c38f2199c3e7b164fcc0536");
    EXPECT_EQ(Hex(HashMD5(Bytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(HashMD5(Bytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(HashMD5(Bytes(digits80))), "57edf4a22be3c955ac49da2e2107b67a");
    EXPECT_EQ(Hex(HashSHA1(Bytes(""))), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(HashSHA1(Bytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(HashSHA1(Bytes(sha1Two))), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

struct Vector {
    TOtpHash hash;
    const char* passPhrase;
    const char* seed;
    int count;
    std::uint64_t key;
    const char* words;
};

TEST(Otp, StandardVectorsGiveTheirKeysAndWords) {
    const Vector vectors[] = {
        {TOtpHash::MD4, "This is a test.", "TeSt", 0, 0xD1854218EBBB0B51ULL, "ROME MUG FRED SCAN LIVE LACE"},
        {TOtpHash::MD4, "This is a test.", "TeSt", 1, 0x63473EF01CD0B444ULL, "CARD SAD MINI RYE COL KIN"},
        {TOtpHash::MD4, "This is a test.", "TeSt", 99, 0xC5E612776E6C237AULL, "NOTE OUT IBIS SINK NAVE MODE"},
        {TOtpHash::MD4, "AbCdEfGhIjK", "alpha1", 0, 0x50076F47EB1ADE4EULL, "AWAY SEN ROOK SALT LICE MAP"},
        {TOtpHash::MD4, "AbCdEfGhIjK", "alpha1", 1, 0x65D20D1949B5F7ABULL, "CHEW GRIM WU HANG BUCK SAID"},
        {TOtpHash::MD4, "AbCdEfGhIjK", "alpha1", 99, 0xD150C82CCE6F62D1ULL, "ROIL FREE COG HUNK WAIT COCA"},
        {TOtpHash::MD4, "OTP's are good", "correct", 0, 0x849C79D4F6F55388ULL, "FOOL STEM DONE TOOL BECK NILE"},
        {TOtpHash::MD4, "OTP's are good", "correct", 1, 0x8C0992FB250847B1ULL, "GIST AMOS MOOT AIDS FOOD SEEM"},
        {TOtpHash::MD4, "OTP's are good", "correct", 99, 0x3F3BF4B4145FD74BULL, "TAG SLOW NOV MIN WOOL KENO"},
        {TOtpHash::MD5, "This is a test.", "TeSt", 0, 0x9E876134D90499DDULL, "INCH SEA ANNE LONG AHEM TOUR"},
        {TOtpHash::MD5, "This is a test.", "TeSt", 1, 0x7965E05436F5029FULL, "EASE OIL FUM CURE AWRY AVIS"},
        {TOtpHash::MD5, "This is a test.", "TeSt", 99, 0x50FE1962C4965880ULL, "BAIL TUFT BITS GANG CHEF THY"},
        {TOtpHash::MD5, "AbCdEfGhIjK", "alpha1", 0, 0x87066DD9644BF206ULL, "FULL PEW DOWN ONCE MORT ARC"},
        {TOtpHash::MD5, "AbCdEfGhIjK", "alpha1", 1, 0x7CD34C1040ADD14BULL, "FACT HOOF AT FIST SITE KENT"},
        {TOtpHash::MD5, "AbCdEfGhIjK", "alpha1", 99, 0x5AA37A81F212146CULL, "BODE HOP JAKE STOW JUT RAP"},
        {TOtpHash::MD5, "OTP's are good", "correct", 0, 0xF205753943DE4CF9ULL, "ULAN NEW ARMY FUSE SUIT EYED"},
        {TOtpHash::MD5, "OTP's are good", "correct", 1, 0xDDCDAC956F234937ULL, "SKIM CULT LOB SLAM POE HOWL"},
        {TOtpHash::MD5, "OTP's are good", "correct", 99, 0xB203E28FA525BE47ULL, "LONG IVY JULY AJAR BOND LEE"},
        // The standard's SHA-1 answer, which fixes the byte order of its fold.
        {TOtpHash::SHA1, "This is a test.", "TeSt", 0, 0xBB9E6AE1979D8FF4ULL, "MILT VARY MAST OK SEES WENT"},
    };
    for (const Vector& v : vectors) {
        const std::uint64_t key = OtpKey(v.hash, v.seed, v.passPhrase, v.count);
        EXPECT_EQ(key, v.key) << v.passPhrase << " " << v.seed << " " << v.count;
        EXPECT_EQ(OtpSixWords(v.key), v.words) << v.passPhrase << " " << v.seed << " " << v.count;
    }
}

// A text that names a one-time-password hash must carry a challenge RFC 2289 allows: anything
// else is refused, since sending the password in clear instead would give it away.
TEST(Otp, ChallengesAreFoundInTheFormsServersUseAndMalformedOnesRefused) {
    const std::optional<TOtpChallenge> none;
    struct Case {
        std::vector<UString> text;
        std::optional<TOtpChallenge> challenge;
        std::string refusal;  // the words the refusal shows; empty when there is none
    };
    const Case cases[] = {
        {{u"Response to otp-md5 499 ke1234 required for skey."}, TOtpChallenge{TOtpHash::MD5, 499, "ke1234"}, ""},
        {{u"Password required", u"otp-sha1 99 TeSt ext"}, TOtpChallenge{TOtpHash::SHA1, 99, "test"}, ""},
        {{u"OTP-MD4 0 alpha1"}, TOtpChallenge{TOtpHash::MD4, 0, "alpha1"}, ""},
        {{u"s/key 87 ke4567, please"}, TOtpChallenge{TOtpHash::MD4, 87, "ke4567"}, ""},
        {{u"[otp-md5 9999 abcdefghijklmnop]"}, TOtpChallenge{TOtpHash::MD5, 9999, "abcdefghijklmnop"}, ""},
        {{u"Password required for heron."}, none, ""},
        {{u"Password required for otp."}, none, ""},
        {{u"otp-md5 10000 seed12"}, none, "otp-md5 10000 seed12"},
        {{u"otp-sha1 -1 seed12"}, none, "otp-sha1 -1 seed12"},
        {{u"otp-md5 12 abcdefghijklmnopq"}, none, "otp-md5 12 abcdefghijklmnopq"},
        {{u"otp-sha256 99 seed12"}, none, "otp-sha256 99 seed12"},
        {{u"otp-md5 99 k\u00E9y123"}, none, "otp-md5 99 k\u00E9y123"},
        {{u"Password for otp-tester required"}, none, "otp-tester required"},
        {{u"S/Key 12"}, none, "S/Key 12"},
        {{u"331 otp-md5"}, none, "otp-md5"},
    };
    for (const Case& c : cases) {
        const std::string line = ToUtf8(c.text.back());
        try {
            const auto found = FindOtpChallenge(c.text);
            EXPECT_EQ(c.refusal, "") << line << ": not refused";
            ASSERT_EQ(found.has_value(), c.challenge.has_value()) << line;
            if (!found) continue;
            EXPECT_EQ(found->hash, c.challenge->hash) << line;
            EXPECT_EQ(found->sequence, c.challenge->sequence) << line;
            EXPECT_EQ(found->seed, c.challenge->seed) << line;
        } catch (const ENetOtpChallengeInvalid& e) {
            EXPECT_EQ(ToUtf8(e.Message()), "The server asked for a one-time password with a challenge that is not valid (" +
                                               c.refusal + "); the password was not sent.")
                << line;
        }
    }
}

TEST(Otp, ResponseIsTheSixWordsOfTheChallenge) {
    EXPECT_EQ(OtpResponse({TOtpHash::MD5, 99, "TeSt"}, u"This is a test."), u"BAIL TUFT BITS GANG CHEF THY");
}

}  // namespace
