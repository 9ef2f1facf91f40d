#include "base/codepage.h"

#include <array>
#include <span>

namespace {

// Windows-1252, 0x80..0x9F; the other bytes map to the code point of the same value.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A single-byte page: bytes below 0x80 are ASCII, bytes from 0x80 on are looked up in high, and
// the bytes beyond high's end map to the code point of the same value.
class SingleBytePage {
public:
    constexpr explicit SingleBytePage(std::span<const char16_t> high) : high_(high) {}

    UString Decode(std::string_view bytes) const {
        UString out(bytes.size(), u'\0');
        for (size_t i = 0; i < bytes.size(); ++i) out[i] = ToChar(static_cast<unsigned char>(bytes[i]));
        return out;
    }

    std::string Encode(UStringView text) const {
        std::string out(text.size(), '\0');
        for (size_t i = 0; i < text.size(); ++i) out[i] = ToByte(text[i]);
        return out;
    }

private:
    char16_t ToChar(unsigned char b) const {
        return (b >= 0x80 && b - 0x80u < high_.size()) ? high_[b - 0x80] : static_cast<char16_t>(b);
    }

    char ToByte(char16_t c) const {
        if (c < 0x80 || (c >= 0x80 + high_.size() && c <= 0xFF)) return static_cast<char>(c);
        for (size_t i = 0; i < high_.size(); ++i)
            if (high_[i] == c) return static_cast<char>(0x80 + i);
        return '?';
    }

    std::span<const char16_t> high_;
};

constexpr SingleBytePage kAnsi{kAnsiHigh};

}  // namespace

UString FromAnsi(std::string_view bytes) { return kAnsi.Decode(bytes); }

std::string ToAnsi(UStringView text) { return kAnsi.Encode(text); }
