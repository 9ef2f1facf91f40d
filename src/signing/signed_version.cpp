/*
 * Turns a FileVersion text into the UTF-8 build string a version line carries, or raises
 * EMalformedSignature saying why it cannot. SignedVersionText trims the text, then refuses control
 * characters, lone surrogates and more than 255 UTF-8 bytes, in that order, so the first problem
 * found is the one reported. SignedVersionOf feeds it what ReadVersionInfo reads from a file.
 */
#include "signing/signed_version.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "VersionInfo.h"
#include "base/strutils.h"
#include "signing/signature_file.h"

namespace {

UString CodePoint(char16_t c) {
    char text[16];
    // At least four hex digits, so a tab gives "U+0009".
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return FromUtf8(text);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The first half of a surrogate pair that stands without the other, which UTF-8 cannot carry.
std::optional<char16_t> LoneSurrogate(UStringView text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair, and both are skipped. For example,
        // D83D DE00 passes, while DE00 alone or a D83D at the end is returned.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) return text[i];
    }
    return std::nullopt;
}

}  // namespace

std::string SignedVersionText(UStringView fileVersion) {
    const UString version = Trim(fileVersion);
    const auto control = std::find_if(version.begin(), version.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
    if (control != version.end())
        throw EMalformedSignature(u"its FileVersion holds the control character " + CodePoint(*control) +
                                  u", which a signature file cannot carry");
    if (const auto lone = LoneSurrogate(version))
        throw EMalformedSignature(u"its FileVersion holds half of a surrogate pair alone (" + CodePoint(*lone) +
                                  u"), which UTF-8 cannot carry");
    const std::string utf8 = ToUtf8(version);
    // The limit is in UTF-8 bytes, counted after encoding, so a non-ASCII character counts 2 to 4.
    if (utf8.size() > 255)
        throw EMalformedSignature(u"its FileVersion is " + FromUtf8(std::to_string(utf8.size())) +
                                  u" bytes long in UTF-8, more than the 255 a signature file carries");
    return utf8;
}

std::string SignedVersionOf(UStringView path) { return SignedVersionText(ReadVersionInfo(kVersionKeys, path)); }
