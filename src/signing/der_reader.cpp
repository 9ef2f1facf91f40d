#include "signing/der_reader.h"

#include <cstddef>

namespace der {

// Lengths up to 65,535 in the short form or the long form of one or two bytes; the long form
// only where the short one cannot say it, and without leading zeros.
std::optional<std::string_view> Reader::Next(Tag tag) {
    if (rest_.size() < 2 || static_cast<std::uint8_t>(rest_[0]) != tag) return std::nullopt;
    const auto first = static_cast<std::uint8_t>(rest_[1]);
    std::size_t length = first;
    std::size_t header = 2;
    if (first >= 0x80) {
        const std::size_t count = first & 0x7F;
        if (count < 1 || count > 2 || rest_.size() < 2 + count) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < count; ++i) length = length << 8 | static_cast<std::uint8_t>(rest_[2 + i]);
        if (length < 0x80 || (count == 2 && length < 0x100)) return std::nullopt;
        header += count;
    }
    if (rest_.size() - header < length) return std::nullopt;
    const std::string_view content = rest_.substr(header, length);
    rest_.remove_prefix(header + length);
    return content;
}

}  // namespace der
