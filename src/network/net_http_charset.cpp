/*
 * Decodes an HTTP body to text. The charset parameter is cut from the Content-Type value,
 * lower-cased and unquoted. A few single-byte names pick the ANSI code page, and anything else, an
 * absent charset included, falls to UTF-8.
 */
#include "network/net_http_charset.h"

#include <string_view>

#include "base/codepage.h"
#include "base/strutils.h"
#include "network/net_text.h"

namespace {

UString Charset(UStringView contentType) {
    const UString lower = LowerAscii(contentType);
    const size_t at = lower.find(u"charset=");
    if (at == UString::npos) return {};
    // 8 is the length of "charset=". For example, `text/html; Charset="UTF-8"; x` gives `"utf-8"`
    // once cut at ';' and trimmed, and utf-8 once unquoted.
    UString value = lower.substr(at + 8);
    value = value.substr(0, value.find(u';'));
    value = Trim(value);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
    return value;
}

bool IsAnsiLike(UStringView charset) {
    return charset == u"iso-8859-1" || charset == u"latin1" || charset == u"windows-1252" ||
           charset == u"us-ascii" || charset == u"cp1252";
}

}  // namespace

UString DecodeBody(std::span<const std::byte> body, UStringView contentType) {
    const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    return IsAnsiLike(Charset(contentType)) ? FromAnsi(bytes) : FromUtf8(bytes);
}
