#include "platform/posix/version_resource.h"

#include <algorithm>
#include <array>

namespace platform::version_resource {

namespace {

// Unsigned integers at offsets into a span, in the span's byte order. Callers check a range with
// Has before they read it; a read outside still yields 0 instead of touching memory.
class Reader {
public:
    explicit Reader(Bytes bytes, bool bigEndian = false) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::uint64_t size() const { return bytes_.size(); }
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    Bytes Slice(std::uint64_t offset, std::uint64_t length) const {
        return Has(offset, length) ? bytes_.subspan(offset, length) : Bytes();
    }
    std::uint16_t U16(std::uint64_t offset) const { return static_cast<std::uint16_t>(Word(offset, 2)); }
    std::uint32_t U32(std::uint64_t offset) const { return static_cast<std::uint32_t>(Word(offset, 4)); }
    std::uint64_t Word(std::uint64_t offset, unsigned width) const {
        if (!Has(offset, width)) return 0;
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned shift = 8 * (bigEndian_ ? width - 1 - i : i);
            value |= std::to_integer<std::uint64_t>(bytes_[offset + i]) << shift;
        }
        return value;
    }

private:
    Bytes bytes_;
    bool bigEndian_;
};

// ---- PE: headers, sections, the resource tree ----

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

// ---- ELF: the section header table and its string table ----

constexpr std::array<std::byte, 4> kElfMagic{std::byte{0x7F}, std::byte{'E'}, std::byte{'L'}, std::byte{'F'}};
constexpr std::uint32_t kShtNobits = 8;
constexpr std::uint16_t kShnXindex = 0xFFFF;

// Where the fields read here sit in the 32- and 64-bit forms.
struct ElfLayout {
    unsigned word;  // width of offsets and sizes
    std::uint64_t shoff, shentsize, shnum, shstrndx;
    std::uint64_t sectionHeaderSize;
    std::uint64_t name, type, offset, size, link;
};
constexpr ElfLayout kElf32{4, 0x20, 0x2E, 0x30, 0x32, 40, 0x00, 0x04, 0x10, 0x14, 0x18};
constexpr ElfLayout kElf64{8, 0x28, 0x3A, 0x3C, 0x3E, 64, 0x00, 0x04, 0x18, 0x20, 0x28};

struct ElfImage {
    Reader file;
    const ElfLayout* layout;
    std::uint64_t sections;  // offset of the section header table
    std::uint64_t entrySize;
    std::uint64_t count;
};

struct SectionHeader {
    std::uint32_t name;
    std::uint32_t type;
    std::uint32_t link;
    std::uint64_t offset;
    std::uint64_t size;
};

SectionHeader HeaderAt(const ElfImage& elf, std::uint64_t index) {
    const std::uint64_t at = elf.sections + index * elf.entrySize;
    const ElfLayout& l = *elf.layout;
    return {elf.file.U32(at + l.name), elf.file.U32(at + l.type), elf.file.U32(at + l.link),
            elf.file.Word(at + l.offset, l.word), elf.file.Word(at + l.size, l.word)};
}

const ElfLayout* LayoutOf(Bytes image) {
    if (image.size() < 16 || !std::equal(kElfMagic.begin(), kElfMagic.end(), image.begin())) return nullptr;
    const auto elfClass = std::to_integer<int>(image[4]);
    const auto encoding = std::to_integer<int>(image[5]);
    if (encoding != 1 && encoding != 2) return nullptr;
    return elfClass == 1 ? &kElf32 : elfClass == 2 ? &kElf64 : nullptr;
}

// A file with more sections than the header field holds keeps the count in section 0.
std::optional<ElfImage> ReadElfHeaders(Bytes image) {
    const ElfLayout* layout = LayoutOf(image);
    if (!layout) return std::nullopt;
    const Reader file(image, std::to_integer<int>(image[5]) == 2);
    if (!file.Has(0, layout->shstrndx + 2)) return std::nullopt;
    ElfImage elf{file, layout, file.Word(layout->shoff, layout->word), file.U16(layout->shentsize),
                 file.U16(layout->shnum)};
    if (elf.sections == 0 || elf.entrySize < layout->sectionHeaderSize || !file.Has(elf.sections, elf.entrySize)) {
        return std::nullopt;
    }
    if (elf.count == 0) elf.count = HeaderAt(elf, 0).size;
    if (elf.count > file.size() / elf.entrySize || !file.Has(elf.sections, elf.count * elf.entrySize)) {
        return std::nullopt;
    }
    return elf;
}

Bytes SectionNames(const ElfImage& elf) {
    std::uint64_t index = elf.file.U16(elf.layout->shstrndx);
    if (index == kShnXindex) index = HeaderAt(elf, 0).link;
    if (index >= elf.count) return {};
    const SectionHeader names = HeaderAt(elf, index);
    return elf.file.Slice(names.offset, names.size);
}

bool NameIs(Bytes names, std::uint64_t offset, std::string_view wanted) {
    if (offset >= names.size() || names.size() - offset <= wanted.size()) return false;
    const Bytes name = names.subspan(offset, wanted.size() + 1);
    return std::equal(wanted.begin(), wanted.end(), name.begin(),
                      [](char c, std::byte b) { return std::byte(c) == b; }) &&
           name.back() == std::byte{0};
}

// ---- VS_VERSIONINFO: nodes of {wLength, wValueLength, wType, szKey, Value, Children} ----

constexpr std::uint64_t kNodeHeaderSize = 6;
constexpr std::uint16_t kTextNode = 1;

// Alignment counts from the start of the block, which the resource keeps 4-aligned.
std::uint64_t Align4(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t{3}; }

struct Node {
    std::uint64_t end;
    std::uint64_t key;  // offset of the key's first character
    std::uint64_t keyLength;
    std::uint64_t value;
    std::uint16_t valueLength;
    std::uint64_t children;
};

std::optional<std::uint64_t> KeyLength(const Reader& block, std::uint64_t key, std::uint64_t end) {
    for (std::uint64_t at = key; end - at >= 2; at += 2) {
        if (block.U16(at) == 0) return (at - key) / 2;
    }
    return std::nullopt;
}

// The node at offset, which must end by limit and hold its key and value. A node whose key fills
// it to the end has its (empty) value there.
std::optional<Node> ReadNode(const Reader& block, std::uint64_t offset, std::uint64_t limit) {
    if (offset > limit || limit - offset < kNodeHeaderSize) return std::nullopt;
    const std::uint16_t length = block.U16(offset);
    if (length < kNodeHeaderSize || length > limit - offset) return std::nullopt;
    Node node{};
    node.end = offset + length;
    node.key = offset + kNodeHeaderSize;
    const auto keyLength = KeyLength(block, node.key, node.end);
    if (!keyLength) return std::nullopt;
    node.keyLength = *keyLength;
    node.value = std::min(Align4(node.key + 2 * (node.keyLength + 1)), node.end);
    node.valueLength = block.U16(offset + 2);
    const std::uint64_t valueBytes = block.U16(offset + 4) == kTextNode ? 2 * std::uint64_t{node.valueLength}
                                                                        : node.valueLength;
    if (valueBytes > node.end - node.value) return std::nullopt;
    node.children = Align4(node.value + valueBytes);
    return node;
}

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool KeyIs(const Reader& block, const Node& node, UStringView name) {
    if (node.keyLength != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (FoldAscii(block.U16(node.key + 2 * i)) != FoldAscii(name[i])) return false;
    }
    return true;
}

std::optional<Node> FindChild(const Reader& block, const Node& parent, UStringView name) {
    for (std::uint64_t at = parent.children; at < parent.end;) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) return std::nullopt;
        if (KeyIs(block, *child, name)) return child;
        at = Align4(child->end);
    }
    return std::nullopt;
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

Bytes FindInElf(Bytes image) {
    const auto elf = ReadElfHeaders(image);
    if (!elf) return {};
    const Bytes names = SectionNames(*elf);
    for (std::uint64_t i = 0; i < elf->count; ++i) {
        const SectionHeader header = HeaderAt(*elf, i);
        if (header.type != kShtNobits && NameIs(names, header.name, kElfSection)) {
            return elf->file.Slice(header.offset, header.size);
        }
    }
    return {};
}

Bytes FindVersionData(Bytes image) {
    Bytes data = FindInPe(image);
    if (data.empty()) data = FindInElf(image);
    return RootBlock(data).empty() ? Bytes() : data;
}

Bytes RootBlock(Bytes data) {
    const Reader reader(data);
    if (!reader.Has(0, kNodeHeaderSize)) return {};
    const std::uint16_t length = reader.U16(0);
    return length >= kNodeHeaderSize && length <= data.size() ? data.first(length) : Bytes();
}

std::optional<Value> QueryValue(Bytes bytes, UStringView path) {
    const Reader block(bytes);
    auto node = ReadNode(block, 0, block.size());
    for (std::size_t start = 0; node && start < path.size();) {
        std::size_t end = path.find(u'\\', start);
        if (end == UStringView::npos) end = path.size();
        if (end > start) node = FindChild(block, *node, path.substr(start, end - start));
        start = end + 1;
    }
    if (!node) return std::nullopt;
    return Value{bytes.data() + node->value, node->valueLength};
}

}  // namespace platform::version_resource
