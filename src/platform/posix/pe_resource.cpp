#include "platform/posix/pe_resource.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::version_resource {

namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D;          // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550;   // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint64_t kCoffHeaderEnd = 24;         // signature and COFF file header
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint32_t kResourceDirectory = 2;      // index among the data directories
constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kSubdirectory = 0x80000000;  // high bit of an entry's target
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;

// A place in the image as the loader sees it: an RVA and a size.
struct Extent {
    std::uint32_t rva;
    std::uint32_t size;
};

struct PeImage {
    Reader file;
    std::uint64_t sections;  // offset of the section table
    std::uint32_t sectionCount;
    Extent resources;
};

// The data directories sit further on in PE32+, whose image base is 8 bytes wide.
std::optional<Extent> ResourceDirectory(const Reader& file, std::uint64_t optional, std::uint16_t optionalSize) {
    if (optionalSize < 2 || !file.Has(optional, optionalSize)) return std::nullopt;
    const std::uint16_t magic = file.U16(optional);
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
    const std::uint64_t countAt = magic == kPe32Magic ? 92 : 108;
    const std::uint64_t entry = countAt + 4 + kResourceDirectory * 8;
    if (optionalSize < entry + 8 || file.U32(optional + countAt) <= kResourceDirectory) return std::nullopt;
    return Extent{file.U32(optional + entry), file.U32(optional + entry + 4)};
}

std::optional<PeImage> ReadPeHeaders(Bytes image) {
    const Reader file(image);
    if (!file.Has(0, 0x40) || file.U16(0) != kDosMagic) return std::nullopt;
    const std::uint64_t pe = file.U32(0x3C);
    if (!file.Has(pe, kCoffHeaderEnd) || file.U32(pe) != kPeSignature) return std::nullopt;
    const std::uint16_t optionalSize = file.U16(pe + 20);
    const auto resources = ResourceDirectory(file, pe + kCoffHeaderEnd, optionalSize);
    if (!resources) return std::nullopt;
    const PeImage headers{file, pe + kCoffHeaderEnd + optionalSize, file.U16(pe + 6), *resources};
    if (!file.Has(headers.sections, headers.sectionCount * kSectionHeaderSize)) return std::nullopt;
    return headers;
}

// The file bytes from rva to the end of the raw data of the section that holds it, as far as the
// file goes.
Bytes SectionBytesFrom(const PeImage& pe, std::uint32_t rva) {
    for (std::uint32_t i = 0; i < pe.sectionCount; ++i) {
        const std::uint64_t header = pe.sections + i * kSectionHeaderSize;
        const std::uint32_t address = pe.file.U32(header + 12);
        const std::uint32_t rawSize = pe.file.U32(header + 16);
        const std::uint64_t rawOffset = pe.file.U32(header + 20);
        if (rva < address || rva - address >= rawSize) continue;
        const std::uint64_t offset = rawOffset + (rva - address);
        const std::uint64_t end = std::min(rawOffset + rawSize, pe.file.size());
        return offset < end ? pe.file.Slice(offset, end - offset) : Bytes();
    }
    return {};
}

struct Directory {
    std::uint64_t offset;  // from the start of the resource tree
    std::uint32_t named;   // entries with a name, which come before those with an ID
    std::uint32_t total;
};

struct DirectoryEntry {
    std::uint32_t name;
    std::uint32_t target;
};

std::optional<Directory> ReadDirectory(const Reader& tree, std::uint64_t offset) {
    if (!tree.Has(offset, kDirectoryHeaderSize)) return std::nullopt;
    const std::uint16_t named = tree.U16(offset + 12);
    const std::uint16_t ids = tree.U16(offset + 14);
    const Directory directory{offset, named, std::uint32_t{named} + ids};
    if (!tree.Has(offset + kDirectoryHeaderSize, directory.total * kDirectoryEntrySize)) return std::nullopt;
    return directory;
}

DirectoryEntry EntryAt(const Reader& tree, const Directory& directory, std::uint32_t index) {
    const std::uint64_t at = directory.offset + kDirectoryHeaderSize + index * kDirectoryEntrySize;
    return {tree.U32(at), tree.U32(at + 4)};
}

std::optional<DirectoryEntry> FindIdEntry(const Reader& tree, const Directory& directory, std::uint32_t id) {
    for (std::uint32_t i = directory.named; i < directory.total; ++i) {
        if (const DirectoryEntry entry = EntryAt(tree, directory, i); entry.name == id) return entry;
    }
    return std::nullopt;
}

std::optional<DirectoryEntry> FirstEntry(const Reader& tree, const Directory& directory) {
    if (directory.total == 0) return std::nullopt;
    return EntryAt(tree, directory, 0);
}

// The directory an entry leads to. Data where a directory belongs, or a directory already passed
// on the way down, ends the walk: a tree that loops must not be followed.
std::optional<Directory> Descend(const Reader& tree, const std::optional<DirectoryEntry>& entry,
                                 std::span<const std::uint64_t> passed) {
    if (!entry || !(entry->target & kSubdirectory)) return std::nullopt;
    const std::uint64_t offset = entry->target & ~kSubdirectory;
    if (std::ranges::find(passed, offset) != passed.end()) return std::nullopt;
    return ReadDirectory(tree, offset);
}

// Type RT_VERSION, then the first name, then the first language, whose entry is the data's.
std::optional<Extent> FindVersionEntry(const Reader& tree) {
    const auto types = ReadDirectory(tree, 0);
    if (!types) return std::nullopt;
    const auto names = Descend(tree, FindIdEntry(tree, *types, kRtVersion), std::array{types->offset});
    if (!names) return std::nullopt;
    const auto languages = Descend(tree, FirstEntry(tree, *names), std::array{types->offset, names->offset});
    if (!languages) return std::nullopt;
    const auto language = FirstEntry(tree, *languages);
    if (!language || (language->target & kSubdirectory) || !tree.Has(language->target, kDataEntrySize)) {
        return std::nullopt;
    }
    return Extent{tree.U32(language->target), tree.U32(language->target + 4)};
}

}  // namespace

Bytes FindInPe(Bytes image) {
    const auto pe = ReadPeHeaders(image);
    if (!pe || pe->resources.size == 0) return {};
    const Bytes section = SectionBytesFrom(*pe, pe->resources.rva);
    const Bytes tree = section.first(std::min<std::size_t>(section.size(), pe->resources.size));
    const auto data = FindVersionEntry(Reader(tree));
    if (!data || data->size == 0) return {};
    const Bytes bytes = SectionBytesFrom(*pe, data->rva);
    return data->size <= bytes.size() ? bytes.first(data->size) : Bytes();
}

}  // namespace platform::version_resource
