/*
 * Names the functions of one loaded module by joining the section layout in its in-memory headers
 * with the COFF symbol records in its file on disk, sorted by address; Find then maps an address
 * to the function holding it by binary search.
 */
#include "platform/win32/coff_symbols.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::win32 {

namespace {

// Each symbol record is 18 bytes: an 8-byte name, then value, section number, type, storage class
// and auxiliary count.
constexpr std::size_t kSymbolSize = 18;
constexpr std::uint16_t kFunctionType = 0x20;  // a derived type of "function"
constexpr std::uint8_t kExternal = 2, kStatic = 3;

template <class T>
bool Read(const std::string& image, std::uint64_t offset, T& out) {
    // Size minus offset cannot overflow, as a sum could.
    if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, image.data() + offset, sizeof(T));
    return true;
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary | std::ios::ate);
    // With ios::ate, tellg gives the size and a failed open's -1 becomes 0; a failed read leaves
    // an empty image, so nothing is named.
    std::string image(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(image.data(), static_cast<std::streamsize>(image.size()))) image.clear();
    return image;
}

// A short name sits in the symbol itself; a long one in the string table after the symbols.
std::string NameOf(const std::string& image, std::uint64_t symbol, std::uint64_t strings) {
    char shortName[8];
    if (!Read(image, symbol, shortName)) return {};
    std::uint32_t zero = 0, offset = 0;
    std::memcpy(&zero, shortName, 4);
    // Nonzero first four bytes mean an inline name of up to eight characters, not always
    // NUL-ended; otherwise bytes 4 to 7 hold a string-table offset.
    if (zero != 0) return std::string(shortName, strnlen(shortName, 8));
    std::memcpy(&offset, shortName + 4, 4);
    const std::uint64_t at = strings + offset;
    if (at >= image.size()) return {};
    return std::string(image.data() + at, strnlen(image.data() + at, image.size() - at));
}

}  // namespace

// The section table is read from the loaded image, which is the file's as the loader placed it.
CoffFunctions::CoffFunctions(const std::wstring& path, std::uintptr_t base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i)
        sections_.push_back({base + section[i].VirtualAddress, base + section[i].VirtualAddress + section[i].Misc.VirtualSize});

    const std::uint32_t table = nt->FileHeader.PointerToSymbolTable;
    const std::uint32_t count = nt->FileHeader.NumberOfSymbols;
    if (table == 0 || count == 0) return;
    const std::string image = ReadFile(path);
    const std::uint64_t strings = table + std::uint64_t{count} * kSymbolSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = table + std::uint64_t{i} * kSymbolSize;
        std::uint32_t value = 0;
        std::int16_t sectionNumber = 0;
        std::uint16_t type = 0;
        std::uint8_t storage = 0, aux = 0;
        if (!Read(image, at + 8, value) || !Read(image, at + 12, sectionNumber) || !Read(image, at + 14, type) ||
            !Read(image, at + 16, storage) || !Read(image, at + 17, aux))
            break;
        // Auxiliary records follow their symbol and are not symbols themselves, so the loop steps
        // over them.
        i += aux;
        if (type != kFunctionType || (storage != kExternal && storage != kStatic)) continue;
        // Section numbers are 1-based; zero and negative numbers are not sections and are skipped.
        if (sectionNumber < 1 || static_cast<std::size_t>(sectionNumber) > sections_.size()) continue;
        // The value is the offset within the section: a value of 0x20 in a section loaded at base
        // + 0x1000 starts at base + 0x1020.
        functions_.push_back({sections_[sectionNumber - 1].start + value, NameOf(image, at, strings)});
    }
    std::sort(functions_.begin(), functions_.end(), [](const Function& a, const Function& b) { return a.start < b.start; });
}

const CoffFunctions::Function* CoffFunctions::Find(std::uintptr_t address) const {
    const auto after = std::upper_bound(functions_.begin(), functions_.end(), address,
                                        [](std::uintptr_t a, const Function& f) { return a < f.start; });
    if (after == functions_.begin()) return nullptr;
    const Function& function = *(after - 1);
    for (const Section& section : sections_)
        if (function.start >= section.start && function.start < section.end) return address < section.end ? &function : nullptr;
    return nullptr;
}

}  // namespace platform::win32
