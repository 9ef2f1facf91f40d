/*
 * Converts between the system's UTF-16 text with CR LF breaks and FLTK's UTF-8 with LF, escapes
 * label marks, and maps positions between the two encodings.
 */
#include "ui/fltk/fltk_text.h"

#include <algorithm>

namespace ui::fltk {

std::string ToFltk(UStringView text) {
    std::string utf8 = ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        // A CR before LF is dropped and a lone CR becomes LF: "a\r\n\rb" gives "a\n\nb".
        if (utf8[i] != '\r') out += utf8[i];
        else if (i + 1 == utf8.size() || utf8[i + 1] != '\n') out += '\n';
    }
    return out;
}

namespace {

// FLTK reads a doubled mark as the plain character.
std::string Doubled(UStringView text, std::string_view marks) {
    std::string out;
    for (char c : ToFltk(text)) {
        // Each mark is written twice: "a@b" becomes "a@@b".
        if (marks.find(c) != std::string_view::npos) out += c;
        out += c;
    }
    return out;
}

}  // namespace

std::string ToFltkLabel(UStringView text) { return Doubled(text, "@"); }

std::string ToFltkItemLabel(UStringView text) { return Doubled(text, "@&"); }

UString FromFltk(const char* utf8, bool crlf) {
    UString text = FromUtf8(utf8 ? utf8 : "");
    if (!crlf) return text;
    UString out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // Each LF gets a CR before it: "a\nb" gives "a\r\nb".
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

int Utf8ToUtf16Offset(const std::string& utf8, int byteOffset) {
    // Out-of-range offsets are clamped to the text. The result counts the UTF-16 units of the
    // prefix, so byte 2 after "é" gives 1.
    const size_t bytes = std::clamp<size_t>(static_cast<size_t>(std::max(byteOffset, 0)), 0, utf8.size());
    return static_cast<int>(FromUtf8(std::string_view(utf8).substr(0, bytes)).size());
}

int Utf16ToUtf8Offset(UStringView text, int unitOffset) {
    const size_t units = std::clamp<size_t>(static_cast<size_t>(std::max(unitOffset, 0)), 0, text.size());
    // The reverse count: unit 1 after "é" gives byte 2.
    return static_cast<int>(ToUtf8(text.substr(0, units)).size());
}

}  // namespace ui::fltk
