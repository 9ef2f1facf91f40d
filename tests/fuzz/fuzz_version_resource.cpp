// Any bytes as a file image: the PE and ELF readers must find version data or nothing, the paths
// callers ask for must walk the found block without reading outside it, and the build string the
// program reads from such a file, through the file as it does, never reaches past the data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VersionInfo.h"

#include "platform/posix/version_resource.h"
#include "platform/version_info.h"

namespace {

namespace vr = platform::version_resource;

UString LongPath() {
    UString path;
    for (int i = 0; i < 64; ++i) path += u"\\StringFileInfo\\\\0C0904E4";
    return path + u"\\FileVersion";
}

// Reading every byte lets AddressSanitizer check the value lies inside the block. Under
// StringFileInfo the length counts characters, elsewhere the value's own unit, of which bytes are
// the lower bound.
void Touch(const void* value, std::uint32_t length, bool characters) {
    const auto* bytes = static_cast<const volatile std::byte*>(value);
    const std::uint64_t size = characters ? 2 * std::uint64_t{length} : length;
    for (std::uint64_t i = 0; i < size; ++i) static_cast<void>(bytes[i]);
}

bool UnderStringFileInfo(UStringView path) { return path.find(u"ringFileInfo") != UStringView::npos; }

// One file, rewritten for each input, that ReadVersionInfo reads as it reads a component. Its
// folder goes when the fuzzer exits.
std::string& ImageFolder() {
    static std::string folder;
    return folder;
}

// In memory where the system has such a file system: on a disk, a file cut to nothing and written
// again is written back to the disk when it is closed, and that would cost more than all the
// reading the fuzzer is after.
std::filesystem::path FolderForImages() {
    const std::filesystem::path memory = "/dev/shm";
    if (::access(memory.c_str(), W_OK | X_OK) == 0) return memory;
    return std::filesystem::temp_directory_path();
}

const UString& ImageFile() {
    static const UString path = [] {
        std::string& folder = ImageFolder();
        folder = (FolderForImages() / "vorl-fuzz-XXXXXX").string();
        if (!::mkdtemp(folder.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ImageFolder(), ignored);
        });
        return FromUtf8(folder + "/component.exe");
    }();
    return path;
}

void ReadThroughTheFile(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(ToUtf8(ImageFile()), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) std::abort();
    }
    const UString build = ReadVersionInfo(kVersionKeys, ImageFile());
    if (build.size() > size / 2) std::abort();  // the text comes from the file's bytes
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadThroughTheFile(data, size);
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
        if (platform::VerQueryValue(block.data(), path, &value, &length))
            Touch(value, length, UnderStringFileInfo(path));
    }
    return 0;
}
