#pragma once
// The padding the 64-byte-block digests share: a 1 bit, zeros, and the message length in bits.
#include <cstdint>
#include <span>
#include <vector>

inline std::vector<std::uint8_t> PadToBlocks(std::span<const std::uint8_t> message, bool bigEndianLength) {
    std::vector<std::uint8_t> padded(message.begin(), message.end());
    padded.push_back(0x80);
    while (padded.size() % 64 != 56) padded.push_back(0);
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        const int shift = bigEndianLength ? 8 * (7 - i) : 8 * i;
        padded.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return padded;
}
