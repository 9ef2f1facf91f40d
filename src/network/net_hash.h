#pragma once
// The message digests one-time passwords are computed with: MD4, MD5 and SHA-1, one-shot over a
// short input. Ours, because the system's crypto library of choice has dropped MD4.
#include <array>
#include <cstdint>
#include <span>

using TDigest16 = std::array<std::uint8_t, 16>;
using TDigest20 = std::array<std::uint8_t, 20>;

TDigest16 HashMD4(std::span<const std::uint8_t> message);
TDigest16 HashMD5(std::span<const std::uint8_t> message);
TDigest20 HashSHA1(std::span<const std::uint8_t> message);
