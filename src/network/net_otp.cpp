#include "network/net_otp.h"

#include <cctype>
#include <span>
#include <sstream>

#include "network/net_exceptions.h"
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

bool IsAsciiPunctuation(char c) { return c >= 0 && std::ispunct(static_cast<unsigned char>(c)); }

// A word of the reply without the punctuation of the sentence around it ("(otp-md5", "s/key:").
std::string_view Bare(std::string_view word) {
    while (!word.empty() && IsAsciiPunctuation(word.front()) && word.front() != '-') word.remove_prefix(1);
    while (!word.empty() && IsAsciiPunctuation(word.back()) && word.back() != '-') word.remove_suffix(1);
    return word;
}

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Whether the word names a one-time-password hash, known to us or not.
bool NamesOtp(std::string_view word) { return word.starts_with("otp-") || word == "s/key"; }

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// RFC 2289: a sequence number of 0 to 9999.
std::optional<int> Sequence(std::string_view word) {
    if (word.empty() || word.size() > 4) return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(std::string(word));
}

// RFC 2289: a seed of 1 to 16 ASCII letters and digits, which a sentence may follow with its
// punctuation ("ke1234, please").
std::optional<std::string> Seed(std::string_view word) {
    std::size_t n = 0;
    while (n < word.size() && IsAsciiAlnum(word[n])) ++n;
    if (n == 0 || n > 16) return std::nullopt;
    for (std::size_t i = n; i < word.size(); ++i)
        if (!IsAsciiPunctuation(word[i])) return std::nullopt;
    return Lower(word.substr(0, n));
}

std::vector<std::string> Words(UStringView line) {
    std::istringstream in(ToUtf8(line));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words of a refused challenge as the message shows them, each cut short.
UString ChallengeText(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size() && i < from + 3; ++i)
        text += (i > from ? " " : "") + words[i].substr(0, 20);
    return FromUtf8(text);
}

}  // namespace

ENetOtpChallengeInvalid::ENetOtpChallengeInvalid(UStringView challenge)
    : ENetException(u"The server asked for a one-time password with a challenge that is not valid (" +
                    UString(challenge) + u"); the password was not sent.") {}

std::optional<TOtpChallenge> FindOtpChallenge(const std::vector<UString>& text) {
    for (const UString& line : text) {
        const std::vector<std::string> words = Words(line);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string name = Lower(Bare(words[i]));
            if (!NamesOtp(name)) continue;
            const auto hash = HashNamed(name);
            const auto sequence = hash && i + 1 < words.size() ? Sequence(words[i + 1]) : std::nullopt;
            const auto seed = sequence && i + 2 < words.size() ? Seed(words[i + 2]) : std::nullopt;
            if (!seed) throw ENetOtpChallengeInvalid(ChallengeText(words, i));
            return TOtpChallenge{*hash, *sequence, *seed};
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
