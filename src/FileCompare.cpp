/*
 * Compares two files: first their sizes, then matching 1 MiB pieces read fully from each. It stops
 * at the first difference.
 */
#include "FileCompare.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "platform/file_reader.h"

namespace {

// 1 << 20 = 1,048,576 bytes for each side.
constexpr std::size_t kPiece = 1 << 20;

// Fills the buffer as far as the file goes; fewer bytes only at its end.
std::size_t ReadFully(platform::FileReader& file, std::span<std::byte> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t got = file.Read(buffer.subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

}  // namespace

bool SameFileContent(UStringView first, UStringView second) {
    platform::FileReader a(first), b(second);
    if (a.Size() != b.Size()) return false;
    // The 2 MiB for both sides goes on the heap rather than the stack.
    const auto pieces = std::make_unique<std::array<std::byte, 2 * kPiece>>();
    const std::span<std::byte> left(pieces->data(), kPiece), right(pieces->data() + kPiece, kPiece);
    for (;;) {
        const std::size_t got = ReadFully(a, left);
        if (ReadFully(b, right) != got || !std::equal(left.begin(), left.begin() + got, right.begin())) return false;
        // An empty read on both sides, with equal sizes and equal pieces so far, means both files
        // ended together.
        if (got == 0) return true;
    }
}
