#include <bit>
#include <cmath>

#include "network/net_hash.h"
#include "network/net_hash_padding.h"

namespace {

using Word = std::uint32_t;
using State = std::array<Word, 4>;

Word LittleEndianWord(const std::uint8_t* p) {
    return Word{p[0]} | Word{p[1]} << 8 | Word{p[2]} << 16 | Word{p[3]} << 24;
}

TDigest16 ToDigest(const State& state) {
    TDigest16 out{};
    for (int i = 0; i < 16; ++i) out[i] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
    return out;
}

template <typename Block>
TDigest16 Digest(std::span<const std::uint8_t> message, Block block) {
    State state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const std::vector<std::uint8_t> padded = PadToBlocks(message, false);
    for (std::size_t at = 0; at < padded.size(); at += 64) {
        std::array<Word, 16> x{};
        for (int i = 0; i < 16; ++i) x[i] = LittleEndianWord(&padded[at + 4 * i]);
        block(state, x);
    }
    return ToDigest(state);
}

void MD4Block(State& s, const std::array<Word, 16>& x) {
    Word a = s[0], b = s[1], c = s[2], d = s[3];
    const auto f = [](Word u, Word v, Word w) { return (u & v) | (~u & w); };
    const auto g = [](Word u, Word v, Word w) { return (u & v) | (u & w) | (v & w); };
    const auto h = [](Word u, Word v, Word w) { return u ^ v ^ w; };
    constexpr int r1[4] = {3, 7, 11, 19}, r2[4] = {3, 5, 9, 13}, r3[4] = {3, 9, 11, 15};
    constexpr int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; ++i) {
        a = std::rotl(a + f(b, c, d) + x[i], r1[i % 4]);
        const Word t = d; d = c; c = b; b = a; a = t;
    }
    for (int i = 0; i < 16; ++i) {
        a = std::rotl(a + g(b, c, d) + x[(i % 4) * 4 + i / 4] + 0x5a827999, r2[i % 4]);
        const Word t = d; d = c; c = b; b = a; a = t;
    }
    for (int i = 0; i < 16; ++i) {
        a = std::rotl(a + h(b, c, d) + x[order3[i]] + 0x6ed9eba1, r3[i % 4]);
        const Word t = d; d = c; c = b; b = a; a = t;
    }
    s[0] += a; s[1] += b; s[2] += c; s[3] += d;
}

void MD5Block(State& s, const std::array<Word, 16>& x) {
    static constexpr int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    Word a = s[0], b = s[1], c = s[2], d = s[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        Word f;
        int k;
        switch (round) {
            case 0: f = (b & c) | (~b & d); k = i; break;
            case 1: f = (d & b) | (~d & c); k = (5 * i + 1) % 16; break;
            case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
            default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        // The additive constants are the integer parts of 2^32 * |sin(i + 1)|.
        static const std::array<Word, 64> constants = [] {
            std::array<Word, 64> t{};
            for (int j = 0; j < 64; ++j) t[j] = static_cast<Word>(std::fabs(std::sin(j + 1.0)) * 4294967296.0);
            return t;
        }();
        const Word sum = a + f + constants[i] + x[k];
        a = d; d = c; c = b;
        b = b + std::rotl(sum, shifts[round][i % 4]);
    }
    s[0] += a; s[1] += b; s[2] += c; s[3] += d;
}

}  // namespace

TDigest16 HashMD4(std::span<const std::uint8_t> message) { return Digest(message, MD4Block); }

TDigest16 HashMD5(std::span<const std::uint8_t> message) { return Digest(message, MD5Block); }
