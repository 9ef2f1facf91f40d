#pragma once
// What the reader and the writer of the hive's file agree on: its first line, the name of its
// root, the value types it spells out, and its UTF-16LE encoding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/ustring.h"

namespace platform::regfile {

inline constexpr UStringView kHeader = u"Windows Registry Editor Version 5.00";
// The root key a file's sections name: its full name, or the short one the reader also takes.
struct RootKey {
    UStringView name;
    UStringView shortName;
};
inline constexpr RootKey kCurrentUser{u"HKEY_CURRENT_USER", u"HKCU"};
inline constexpr RootKey kLocalMachine{u"HKEY_LOCAL_MACHINE", u"HKLM"};
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// The file is read line by line, so a line break can stand in no name and no quoted text.
inline bool HasLineBreak(UStringView text) { return text.find_first_of(u"\r\n") != UStringView::npos; }

inline std::vector<std::byte> ToUtf16Le(UStringView text) {
    std::vector<std::byte> out(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<std::byte>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<std::byte>(text[i] >> 8);
    }
    return out;
}

// An odd byte at the end is left out; callers that care check the size themselves.
inline UString FromUtf16Le(std::span<const std::byte> bytes) {
    UString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                        std::to_integer<unsigned>(bytes[2 * i + 1]) << 8);
    }
    return text;
}

}  // namespace platform::regfile
