#pragma once
// Bounds-checked reads of unsigned integers out of a file image, for the parsers of version data.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::version_resource {

using Bytes = std::span<const std::byte>;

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

}  // namespace platform::version_resource
