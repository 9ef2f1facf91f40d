/*
 * Picks the wire conversion for an encoding. UTF-8 and 7-bit use shared converters, while 8-bit
 * maps each UTF-16 unit to one byte and back as Latin-1; for example U+00E9 is byte 0xE9 and
 * U+20AC goes out as "?".
 */
#include "network/net_text_encoding.h"

#include "network/net_text.h"

namespace {

std::string ToLatin1(UStringView text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
}

UString FromLatin1(std::string_view bytes) {
    UString out;
    out.reserve(bytes.size());
    for (const char b : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(b));
    return out;
}

}  // namespace

std::string EncodeWireText(UStringView text, TNetTextEncoding encoding) {
    switch (encoding) {
        case TNetTextEncoding::encUTF8: return ToUtf8(text);
        case TNetTextEncoding::enc7Bit: return ToWireAscii(text);
        // enc8Bit breaks out to the return after the switch, which also serves any value outside
        // the enum.
        case TNetTextEncoding::enc8Bit: break;
    }
    return ToLatin1(text);
}

UString DecodeWireText(std::string_view bytes, TNetTextEncoding encoding) {
    switch (encoding) {
        case TNetTextEncoding::encUTF8: return FromUtf8(bytes);
        case TNetTextEncoding::enc7Bit: return FromWireAscii(bytes);
        case TNetTextEncoding::enc8Bit: break;
    }
    return FromLatin1(bytes);
}
