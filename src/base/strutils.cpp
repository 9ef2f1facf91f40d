/*
 * Text helpers: trimming, integer parsing that raises EConvertError on bad input, ASCII-only case
 * folding and escaping text to fit on a single line.
 */
#include "base/strutils.h"

#include <optional>

#include "base/exception.h"
#include "base/format.h"

UString Trim(UStringView text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    return UString(text.substr(first, last - first));
}

namespace {

std::optional<unsigned> DigitValue(char16_t c, unsigned base) {
    unsigned v;
    if (c >= u'0' && c <= u'9') v = c - u'0';
    else if (c >= u'a' && c <= u'f') v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') v = c - u'A' + 10;
    else return std::nullopt;
    if (v >= base) return std::nullopt;
    return v;
}

// Decimal numbers must fit the signed range; hexadecimal ones may use all 32 bits, so "$FFFFFFFF"
// is -1 as the platform's conversion has it.
std::optional<std::int32_t> Parse(UStringView s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    unsigned base = 10;
    // "$1F", "x1F" and "0x1F" are all hexadecimal 31.
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign or a prefix with no digits fails.
    if (i == s.size()) return std::nullopt;
    std::uint64_t value = 0;
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < s.size(); ++i) {
        const auto digit = DigitValue(s[i], base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        // The check runs after each digit, so the value never exceeds 0xFFFFFFFF * 16 + 15 and
        // cannot overflow 64 bits.
        if (value > limit) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    // Negation is done in unsigned arithmetic. "-2147483648" reaches 0x80000000, which negates to
    // itself and gives the least int32; "-$1" gives -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

std::int32_t StrToInt(UStringView text) {
    if (const auto value = Parse(text)) return *value;
    throw EConvertError(Format(u"'%s' is not a valid integer value", {text}));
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

std::string EscapeForLine(UStringView text) {
    std::string out;
    // The bytes of the UTF-8 form are scanned. A backslash is doubled, so a real newline gives \n
    // while a backslash followed by n gives \\n.
    for (const char c : ToUtf8(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}
