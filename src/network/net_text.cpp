/*
 * Converts between UTF-16 text and 7-bit wire bytes one unit per byte, so a surrogate pair goes
 * out as two "?".
 */
#include "network/net_text.h"

std::string ToWireAscii(UStringView text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

UString FromWireAscii(std::string_view bytes) {
    UString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Without the unsigned cast, bytes 128 to 255 would be negative and pass the test.
        const auto byte = static_cast<unsigned char>(b);
        out += byte < 128 ? static_cast<char16_t>(byte) : u'\uFFFD';
    }
    return out;
}

