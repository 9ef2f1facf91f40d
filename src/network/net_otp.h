#pragma once
// One-time passwords as FTP servers ask for them in the reply to "USER": the challenge ("otp-md5
// 499 ke1234", or the older "s/key 99 ke1234" for MD4) and the six-word answer computed from it
// and the account's pass phrase.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ustring.h"
#include "network/net_exceptions.h"

enum class TOtpHash { MD4, MD5, SHA1 };

struct TOtpChallenge {
    TOtpHash hash = TOtpHash::MD5;
    int sequence = 0;
    std::string seed;
};

extern const std::array<const char*, 2048> kOtpWords;

// A reply that names a one-time-password hash ("otp-" and anything, or "s/key") without a
// challenge RFC 2289 allows after it: a known hash, a sequence of 0 to 9999, a seed of 1 to 16
// ASCII letters and digits. Sending the password in clear instead would give away what the
// server meant to protect.
class ENetOtpChallengeInvalid : public ENetException {
public:
    explicit ENetOtpChallengeInvalid(UStringView challenge);
};

// The challenge in the reply's text lines, at the first word that names a one-time-password
// hash; none when no word does. A named hash without a valid challenge raises
// ENetOtpChallengeInvalid.
std::optional<TOtpChallenge> FindOtpChallenge(const std::vector<UString>& text);

// The 64-bit key after count further rounds of the hash over the seed (lower-cased) followed
// by the pass phrase.
std::uint64_t OtpKey(TOtpHash hash, std::string_view seed, std::string_view passPhrase, int count);

// The key and its two-bit checksum as six dictionary words separated by blanks.
std::string OtpSixWords(std::uint64_t key);

// What is sent in place of the password.
UString OtpResponse(const TOtpChallenge& challenge, UStringView passPhrase);
