#pragma once
// Version data read straight from the bytes of a file, with no help from the operating system:
// the RT_VERSION resource of a Windows PE file, or the section this machine's own ELF programs
// carry it in, and the VS_VERSIONINFO tree inside. The bytes may come from anywhere, so every
// offset and length taken from them is checked: broken or hostile input yields "none", never a
// read outside the span.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/ustring.h"

namespace platform::version_resource {

using Bytes = std::span<const std::byte>;

// The ELF section that holds a program's version data, the same bytes a PE keeps as RT_VERSION.
inline constexpr std::string_view kElfSection = ".vorl.version";

// The RT_VERSION data of a PE32 or PE32+ image: the first name, first language. Empty when
// there is none or the image is malformed.
Bytes FindInPe(Bytes image);

// The contents of the kElfSection section of a 32- or 64-bit ELF image; empty when there is none.
Bytes FindInElf(Bytes image);

// The version data of a PE or ELF image, only when its root node lies wholly inside it.
Bytes FindVersionData(Bytes image);

// The bytes the root node at the start of data spans (its wLength); empty when that node is too
// short to be one or does not fit inside data.
Bytes RootBlock(Bytes data);

struct Value {
    const std::byte* data;
    // wValueLength as stored: characters for a text node, bytes for a binary one.
    std::uint32_t length;
};

// Finds the value a "\"-separated path leads to, starting from the root node at the start of
// block; empty names are skipped and names compare without regard to ASCII case. A value never
// reaches outside block.
std::optional<Value> QueryValue(Bytes block, UStringView path);

}  // namespace platform::version_resource
