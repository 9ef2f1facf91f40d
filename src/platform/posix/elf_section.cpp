#include "platform/posix/elf_section.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::version_resource {

namespace {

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

}  // namespace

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

}  // namespace platform::version_resource
