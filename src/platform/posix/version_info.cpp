#include "platform/version_info.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "base/strutils.h"
#include "platform/paths.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/version_resource.h"
#include "platform/posix/version_tree.h"

namespace platform {

namespace {

namespace vr = version_resource;

// A regular file mapped read-only. Only the pages the parser touches are ever read, however large
// the file.
class MappedFile {
public:
    static std::optional<MappedFile> Open(const std::filesystem::path& path) {
        const UniqueFd fd = OpenRegularFile(path);
        struct stat status{};
        if (!fd || ::fstat(fd.get(), &status) != 0 || status.st_size <= 0) {
            return std::nullopt;
        }
        const auto size = static_cast<std::size_t>(status.st_size);
        void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
        if (address == MAP_FAILED) return std::nullopt;
        return MappedFile(address, size);
    }

    MappedFile(MappedFile&& other) noexcept
        : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    MappedFile& operator=(MappedFile&&) = delete;
    ~MappedFile() {
        if (address_) ::munmap(address_, size_);
    }

    vr::Bytes bytes() const { return {static_cast<const std::byte*>(address_), size_}; }

private:
    MappedFile(void* address, std::size_t size) : address_(address), size_(size) {}

    void* address_;
    std::size_t size_;
};

// The version data of a mapped file, within what a DWORD size can tell.
vr::Bytes VersionData(const MappedFile& file) {
    const vr::Bytes data = vr::FindVersionData(file.bytes());
    return data.size() <= std::numeric_limits<std::uint32_t>::max() ? data : vr::Bytes();
}

// The first name of a path, its empty names skipped.
UStringView FirstName(UStringView path) {
    const std::size_t start = path.find_first_not_of(u'\\');
    if (start == UStringView::npos) return {};
    const std::size_t end = path.find(u'\\', start);
    return path.substr(start, end == UStringView::npos ? UStringView::npos : end - start);
}

// Under StringFileInfo every value is read as text, so its length is told in characters; a value
// stored as binary counts bytes, of which only whole characters are its text. Elsewhere (the root,
// VarFileInfo) the length is told in the value's own unit, as stored.
std::uint32_t ReportedLength(UStringView path, const vr::Value& value) {
    const bool stringTable = SameTextIgnoringCase(FirstName(path), u"StringFileInfo");
    return stringTable && !value.text ? value.length / 2 : value.length;
}

}  // namespace

std::uint32_t GetFileVersionInfoSize(UStringView fileName) {
    const auto file = MappedFile::Open(MapPath(fileName));
    return file ? static_cast<std::uint32_t>(VersionData(*file).size()) : 0;
}

bool GetFileVersionInfo(UStringView fileName, std::uint32_t size, void* data) {
    if (!data) return false;
    const auto file = MappedFile::Open(MapPath(fileName));
    if (!file) return false;
    const vr::Bytes version = VersionData(*file);
    if (version.empty() || version.size() > size) return false;
    std::memcpy(data, version.data(), version.size());
    return true;
}

bool VerQueryValue(const void* block, UStringView subBlock, const void** value, std::uint32_t* length) {
    if (!block || !value || !length) return false;
    // The block carries its own extent in the root's wLength; GetFileVersionInfo copied at least
    // that many bytes.
    const auto* bytes = static_cast<const std::byte*>(block);
    const std::size_t rootLength = std::to_integer<std::size_t>(bytes[0]) | std::to_integer<std::size_t>(bytes[1]) << 8;
    const auto found = vr::QueryValue({bytes, rootLength}, subBlock);
    if (!found) return false;
    *value = found->data;
    *length = ReportedLength(subBlock, *found);
    return true;
}

}  // namespace platform
