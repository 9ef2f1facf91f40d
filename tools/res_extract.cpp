// Takes the version resource out of a compiled .res file, so that the build can carry the very
// bytes a Windows linker would place among the program's resources.
//
//   res_extract INPUT.res OUTPUT
//
// Writes the data of the first RT_VERSION entry; fails when there is none or the file is broken.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::uint16_t kOrdinal = 0xFFFF;  // marks a TYPE or NAME given by number, not by name
constexpr std::uint16_t kRtVersion = 16;
constexpr std::size_t kFixedStart = 12;  // DataSize, HeaderSize, and a TYPE's first 4 bytes

std::uint32_t Little(Bytes bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Entries are {DataSize, HeaderSize, TYPE, NAME, ..., data}, each starting on a 4-byte boundary.
std::optional<Bytes> FindVersionData(Bytes res) {
    for (std::size_t at = 0; at < res.size();) {
        if (res.size() - at < kFixedStart) return std::nullopt;
        const std::size_t dataSize = Little(res, at, 4);
        const std::size_t headerSize = Little(res, at + 4, 4);
        if (headerSize < kFixedStart || headerSize > res.size() - at || dataSize > res.size() - at - headerSize) {
            return std::nullopt;
        }
        if (Little(res, at + 8, 2) == kOrdinal && Little(res, at + 10, 2) == kRtVersion) {
            return res.subspan(at + headerSize, dataSize);
        }
        at = Align4(at + headerSize + dataSize);
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFile(const char* path, Bytes bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: res_extract INPUT.res OUTPUT\n";
        return 2;
    }
    const auto res = ReadFile(argv[1]);
    if (!res) {
        std::cerr << "res_extract: cannot read " << argv[1] << "\n";
        return 1;
    }
    const auto version = FindVersionData(*res);
    if (!version || version->empty()) {
        std::cerr << "res_extract: " << argv[1] << " holds no version resource\n";
        return 1;
    }
    if (!WriteFile(argv[2], *version)) {
        std::cerr << "res_extract: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
