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
        const auto byte = static_cast<unsigned char>(b);
        out += byte < 128 ? static_cast<char16_t>(byte) : u'\uFFFD';
    }
    return out;
}

UString LowerAscii(UStringView text) {
    UString out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return out;
}

bool SameTextIgnoringCase(UStringView a, UStringView b) { return LowerAscii(a) == LowerAscii(b); }

bool ContainsIgnoringCase(UStringView text, UStringView part) {
    return LowerAscii(text).find(LowerAscii(part)) != UString::npos;
}
