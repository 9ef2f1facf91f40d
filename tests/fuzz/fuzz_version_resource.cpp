// Any bytes as a file image: the PE and ELF readers must find version data or nothing, and the
// paths callers ask for must walk the found block without reading outside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/version_resource.h"
#include "platform/version_info.h"

namespace {

namespace vr = platform::version_resource;

UString LongPath() {
    UString path;
    for (int i = 0; i < 64; ++i) path += u"\\StringFileInfo\\\\0C0904E4";
    return path + u"\\FileVersion";
}

void Touch(const void* value, std::uint32_t length) {
    // Reading every byte lets AddressSanitizer check the value lies inside the block. The length
    // counts bytes or characters depending on the node, so bytes are the safe lower bound.
    const auto* bytes = static_cast<const volatile std::byte*>(value);
    for (std::uint32_t i = 0; i < length; ++i) static_cast<void>(bytes[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vr::Bytes found = vr::FindVersionData({reinterpret_cast<const std::byte*>(data), size});
    if (found.empty()) return 0;
    // Exactly as large as GetFileVersionInfo's copy would be, so that a read past it is reported.
    const std::vector<std::byte> block(found.begin(), found.end());
    const UString longPath = LongPath();
    const UStringView paths[] = {
        u"\\",
        u"",
        u"\\VarFileInfo\\Translation",
        u"\\\\StringFileInfo\\\\0C0904E4\\\\FileVersion",
        u"\\stringfileinfo\\040904b0\\productversion",
        longPath,
    };
    for (const UStringView path : paths) {
        const void* value = nullptr;
        std::uint32_t length = 0;
        if (platform::VerQueryValue(block.data(), path, &value, &length)) Touch(value, length);
    }
    return 0;
}
