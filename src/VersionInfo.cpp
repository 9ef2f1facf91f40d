/*
 * Reads one string from a file's version resource. The whole resource is loaded into a buffer of
 * 16-bit units, and each key is looked up under the fixed table path. The found value is copied
 * out, bounded by the buffer's end. ReadVersionInfo is FindVersionValue with a missing value
 * turned into the empty text.
 */
#include "VersionInfo.h"

#include <algorithm>

#include "platform/version_info.h"

namespace {

// Every separator doubled; the lookup takes each pair as one.
constexpr UStringView kTablePath = u"\\\\StringFileInfo\\\\0C0904E4\\\\";
// 2 + 14 + 2 + 8 + 2 units, so a change to the path's shape stops the build here.
static_assert(kTablePath.size() == 28);

UString CopyUpToNul(const char16_t* text, std::uint32_t length) {
    UString out;
    for (std::uint32_t i = 0; i < length && text[i] != u'\0'; ++i) out += text[i];
    return out;
}

}  // namespace

UString ReadVersionInfo(const std::vector<UString>& keys, UStringView fileName) {
    return FindVersionValue(keys, fileName).value_or(UString());
}

std::optional<UString> FindVersionValue(const std::vector<UString>& keys, UStringView fileName) {
    std::optional<UString> result;
    const std::uint32_t size = platform::GetFileVersionInfoSize(fileName);
    if (size == 0) return result;
    // Rounds an odd byte count up: 5 bytes get 3 units.
    std::vector<char16_t> block((size + 1) / 2, u'\0');
    platform::GetFileVersionInfo(fileName, size, block.data());
    const char16_t* const blockEnd = block.data() + block.size();
    for (size_t position = 1; position <= keys.size(); ++position) {
        const void* value = nullptr;
        std::uint32_t length = 0;
        const UString path = UString(kTablePath) + keys[position - 1];
        if (!platform::VerQueryValue(block.data(), path, &value, &length) || length < 2) continue;
        // The copy never reaches past the buffer, whatever length the data claims.
        const auto* text16 = static_cast<const char16_t*>(value);
        const auto left = static_cast<std::uint32_t>(blockEnd - text16);
        const UString text = CopyUpToNul(text16, std::min(length, left));
        if (position == 3) result = text;
    }
    return result;
}
