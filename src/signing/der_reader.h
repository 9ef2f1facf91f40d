#pragma once
// A reader of the few DER structures a P-256 key is made of: one element after another, every
// tag and length checked against what is left, and only the one encoding DER allows.
#include <cstdint>
#include <optional>
#include <string_view>

namespace der {

enum Tag : std::uint8_t {
    Integer = 0x02,
    BitString = 0x03,
    OctetString = 0x04,
    ObjectId = 0x06,
    Sequence = 0x30,
    Context0 = 0xA0,  // [0], constructed
    Context1 = 0xA1,  // [1], constructed
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // The content of the next element when it has this tag and a length that fits; nothing
    // otherwise, and then the reader stays where it was.
    std::optional<std::string_view> Next(Tag tag);
    // Whether the next element has this tag.
    bool At(Tag tag) const { return !rest_.empty() && static_cast<std::uint8_t>(rest_[0]) == tag; }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

}  // namespace der
