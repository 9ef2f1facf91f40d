/*
 * Walks the pattern once, taking one argument per placeholder in order. Text arguments are copied
 * and numbers are written in decimal.
 */
#include "base/format.h"

#include <string>

namespace {

UString ToText(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return UString(digits.begin(), digits.end());
}

UString ToText(const FormatArg& arg) {
    if (const auto* text = std::get_if<UStringView>(&arg)) return UString(*text);
    return ToText(std::get<std::int64_t>(arg));
}

}  // namespace

UString Format(UStringView pattern, std::initializer_list<FormatArg> args) {
    UString out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A "%" as the last character has no placeholder after it and is copied as it is.
        const bool placeholder = pattern[i] == u'%' && i + 1 < pattern.size();
        if (placeholder && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (placeholder && (pattern[i + 1] == u's' || pattern[i + 1] == u'd') && next != args.end()) {
            out += ToText(*next++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
