#include "network/net_otp.h"

#include <cctype>
#include <span>
#include <sstream>

#include "base/strutils.h"
#include "network/net_hash.h"

namespace {

using Key = std::array<std::uint8_t, 8>;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

template <std::size_t N>
Key FoldHalves(const std::array<std::uint8_t, N>& digest) {
    Key key{};
    for (std::size_t i = 0; i < 8; ++i) key[i] = digest[i] ^ digest[i + 8];
    return key;
}

// The standard's SHA-1 fold leaves each of the two 32-bit words in little-endian order, and its
// published answers depend on that.
Key FoldSHA1(const TDigest20& digest) {
    Key folded{};
    for (std::size_t i = 0; i < 8; ++i) folded[i] = digest[i] ^ digest[i + 8] ^ (i < 4 ? digest[i + 16] : 0);
    return {folded[3], folded[2], folded[1], folded[0], folded[7], folded[6], folded[5], folded[4]};
}

Key HashAndFold(TOtpHash hash, std::span<const std::uint8_t> input) {
    switch (hash) {
        case TOtpHash::MD4: return FoldHalves(HashMD4(input));
        case TOtpHash::MD5: return FoldHalves(HashMD5(input));
        case TOtpHash::SHA1: break;
    }
    return FoldSHA1(HashSHA1(input));
}

std::optional<TOtpHash> HashNamed(std::string_view name) {
    if (name == "otp-md4" || name == "s/key") return TOtpHash::MD4;
    if (name == "otp-md5") return TOtpHash::MD5;
    if (name == "otp-sha1") return TOtpHash::SHA1;
    return std::nullopt;
}

std::optional<int> Sequence(const std::string& token) {
    if (token.empty() || token.size() > 4) return std::nullopt;
    for (const char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(token);
}

// A seed may be followed by punctuation in a sentence ("... ke1234, please").
std::optional<std::string> Seed(const std::string& token) {
    std::size_t n = 0;
    while (n < token.size() && std::isalnum(static_cast<unsigned char>(token[n]))) ++n;
    if (n == 0 || n > 16 || (n < token.size() && std::isalnum(static_cast<unsigned char>(token[n]))))
        return std::nullopt;
    return token.substr(0, n);
}

}  // namespace

std::optional<TOtpChallenge> FindOtpChallenge(const std::vector<UString>& text) {
    for (const UString& line : text) {
        std::istringstream words(ToUtf8(LowerAscii(line)));
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
            const auto hash = HashNamed(tokens[i]);
            const auto sequence = hash ? Sequence(tokens[i + 1]) : std::nullopt;
            const auto seed = sequence ? Seed(tokens[i + 2]) : std::nullopt;
            if (seed) return TOtpChallenge{*hash, *sequence, *seed};
        }
    }
    return std::nullopt;
}

std::uint64_t OtpKey(TOtpHash hash, std::string_view seed, std::string_view passPhrase, int count) {
    std::string input;
    for (const char c : seed) input += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    input += passPhrase;
    Key key = HashAndFold(hash, Bytes(input));
    for (int i = 0; i < count; ++i) key = HashAndFold(hash, key);
    std::uint64_t value = 0;
    for (const std::uint8_t b : key) value = value << 8 | b;
    return value;
}

std::string OtpSixWords(std::uint64_t key) {
    unsigned checksum = 0;
    for (int i = 0; i < 64; i += 2) checksum += static_cast<unsigned>(key >> i) & 3;
    std::string out;
    for (int word = 0; word < 6; ++word) {
        // Bits 11 * word to 11 * word + 10 of the 66 bits: the key, then the checksum's two.
        const int high = 65 - 11 * word;  // the word's top bit, counted from the checksum's low bit
        unsigned index = 0;
        for (int bit = high; bit > high - 11; --bit) {
            const unsigned value = bit >= 2 ? static_cast<unsigned>(key >> (bit - 2)) & 1 : (checksum >> bit) & 1;
            index = index << 1 | value;
        }
        if (word > 0) out += ' ';
        out += kOtpWords[index];
    }
    return out;
}

UString OtpResponse(const TOtpChallenge& challenge, UStringView passPhrase) {
    return FromUtf8(OtpSixWords(OtpKey(challenge.hash, challenge.seed, ToUtf8(passPhrase), challenge.sequence)));
}
