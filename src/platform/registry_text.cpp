/*
 * Converts between text and REG_SZ data, which is UTF-16LE.
 */
#include "platform/registry.h"

namespace platform::registry {

std::vector<std::byte> TextData(UStringView text) {
    std::vector<std::byte> data;
    data.reserve((text.size() + 1) * 2);
    // The NUL is always appended, so empty text gives two zero bytes.
    for (const char16_t c : UString(text) + u'\0') {
        data.push_back(static_cast<std::byte>(c & 0xFF));
        data.push_back(static_cast<std::byte>(c >> 8));
    }
    return data;
}

UString TextOf(std::span<const std::byte> data) {
    UString text;
    // i + 1 < size skips an odd last byte. Reading stops at the first NUL, so data without one is
    // read to its end.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(data[i]) |
                                             std::to_integer<unsigned>(data[i + 1]) << 8);
        if (c == u'\0') break;
        text += c;
    }
    return text;
}

}  // namespace platform::registry
