/*
 * Turns a Hive into the text of an exported registry file and encodes it. Writer appends CR LF
 * lines to out_: first the header and a blank line, then the root's section only when the root has
 * values, then every key below it depth first. path_ grows by one name per level and is cut back
 * after each child. Each value is written as quoted text, a dword or a hex list, whichever Parse
 * reads back with the same type and bytes. Write then puts the UTF-16LE byte-order mark before the
 * encoded text.
 */
#include "platform/regfile/reg_write.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/regfile/reg_format.h"

namespace platform::regfile {

namespace {

// Hex lists wrap before this column, as the registry editor's do.
constexpr std::size_t kLineWidth = 80;

// Lowercase digits, padded to minDigits. The do loop gives "0" for 0, and ToHex(0x2a, 8) gives
// "0000002a".
UString ToHex(std::uint32_t value, std::size_t minDigits) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    UString out;
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (out.size() < minDigits) out.insert(0, minDigits - out.size(), u'0');
    return out;
}

// Reads exactly four bytes, so the caller checks the size first.
std::uint32_t LittleEndian32(std::span<const std::byte> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// Well-formed UTF-16 ending in its only NUL, with no line break: what survives a round trip as
// quoted text.
std::optional<UString> PlainText(std::span<const std::byte> data) {
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    UString text = FromUtf16Le(data);
    // Data without a final NUL, or with one inside, could not come back unchanged, because
    // ReadText adds exactly one NUL.
    if (text.back() != u'\0') return std::nullopt;
    text.pop_back();
    if (text.find(u'\0') != UString::npos || HasLineBreak(text)) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        const bool lowNext = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (low || (high && !lowNext)) return std::nullopt;
        if (high) ++i;
    }
    return text;
}

UString Quoted(UStringView text) {
    UString out = u"\"";
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"') out += u'\\';
        out += c;
    }
    return out + u"\"";
}

class Writer {
public:
    UString Run(const Hive& hive, const RootKey& root) {
        Line(kHeader);
        Line(u"");
        path_ = root.name;
        // Child sections carry their full path, so the root's own section is needed only for its
        // values. Keys with no values still get a section, so they survive a round trip.
        if (!hive.root.Values().empty()) WriteSection(hive.root);
        WriteChildren(hive.root);
        return std::move(out_);
    }

private:
    UString out_;
    UString path_;  // of the key being written

    void Line(UStringView text) {
        out_ += text;
        out_ += u"\r\n";
    }

    void WriteChildren(const Key& key) {
        for (const Key& child : key.Children()) {
            const std::size_t length = path_.size();
            path_ += u'\\';
            path_ += child.Name();
            WriteSection(child);
            WriteChildren(child);
            path_.resize(length);
        }
    }

    void WriteSection(const Key& key) {
        Line(u"[" + path_ + u"]");
        for (const Value& value : key.Values()) WriteValue(value);
        Line(u"");
    }

    void WriteValue(const Value& value) {
        UString line = value.name.empty() ? UString(u"@=") : Quoted(value.name) + u"=";
        if (value.type == kRegSz) {
            if (const auto text = PlainText(value.data)) return Line(line + Quoted(*text));
        }
        if (value.type == kRegDword && value.data.size() == 4) {
            return Line(line + u"dword:" + ToHex(LittleEndian32(value.data), 8));
        }
        // REG_SZ data that is not plain text, and a dword of another size, fall through to hex(1):
        // or hex(4): and keep their bytes.
        line += value.type == kRegBinary ? UString(u"hex:") : u"hex(" + ToHex(value.type, 1) + u"):";
        WriteHexList(std::move(line), value.data);
    }

    void WriteHexList(UString line, std::span<const std::byte> data) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            UString token = ToHex(std::to_integer<std::uint32_t>(data[i]), 2);
            if (i + 1 < data.size()) token += u',';
            // The +1 leaves room for the "\" of a wrapped line. Continuation lines start with two
            // blanks, which NextLine trims away on reading.
            if (line.size() + token.size() + 1 > kLineWidth) {
                Line(line + u"\\");
                line = u"  ";
            }
            line += token;
        }
        Line(line);
    }
};

}  // namespace

std::vector<std::byte> Write(const Hive& hive, const RootKey& root) {
    std::vector<std::byte> out{std::byte{0xFF}, std::byte{0xFE}};
    const std::vector<std::byte> text = ToUtf16Le(Writer().Run(hive, root));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

}  // namespace platform::regfile
