/*
 * Turns the bytes of an exported registry file into a Hive. Decode picks the encoding from a
 * byte-order mark or from an exact "REGEDIT4" first line and yields one UTF-16 text. Parser then
 * walks that text line by line with NextLine. Section lines go to ParseSection, which sets the
 * current key, and value lines go to ParseValue, which stores into that key. A hex list ending in
 * "\" pulls more lines through the same NextLine, so lineNo_ is always that of the last line
 * taken, and every failure is a ParseError with a 1-based line number.
 */
#include "platform/regfile/reg_parse.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "base/format.h"
#include "platform/regfile/reg_format.h"

namespace platform::regfile {

namespace {

// Run accepts it as the first line of any text, and FirstLineIsOldHeader matches it byte for byte
// to choose the ANSI code page.
constexpr UStringView kOldHeader = u"REGEDIT4";

// Case-insensitive, so "DWORD:" and "Hex(" are read like "dword:" and "hex(".
bool StartsNoCase(UStringView text, UStringView prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

UStringView TrimBlanks(UStringView text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<unsigned> HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return std::nullopt;
}

// 1 to maxDigits hexadecimal digits and nothing else.
std::optional<std::uint32_t> ParseHex(UStringView digits, std::size_t maxDigits) {
    // At most 8 digits fit 32 bits, so value cannot overflow, and with maxDigits 2 the result is
    // at most 0xFF.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t c : digits) {
        const auto digit = HexDigit(c);
        if (!digit) return std::nullopt;
        value = value << 4 | *digit;
    }
    return value;
}

bool StartsWithBytes(std::span<const std::byte> bytes, std::initializer_list<unsigned> prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](unsigned p, std::byte b) { return std::to_integer<unsigned>(b) == p; });
}

UString DecodeUtf16(std::span<const std::byte> bytes) {
    UString text = FromUtf16Le(bytes);
    if (bytes.size() % 2 != 0) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
        throw ParseError(lines, u"the file ends in the middle of a UTF-16 character");
    }
    return text;
}

// The length of the UTF-8 sequence at the start of bytes; 0 when it is not a valid one (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view bytes) {
    // bytes must not be empty; DecodeUtf8 calls this only while at is below the size.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // low and high bound the second byte only. The leads E0, ED, F0 and F4 narrow them to shut out
    // overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and values past U+10FFFF (F4
    // 90..BF).
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // C0, C1, continuation bytes and F5 to FF cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of bytes is invalid too.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Text that is not UTF-8 would be read with replacement characters in place of its bytes, and the
// next change would write those back for good.
UString DecodeUtf8(std::string_view text) {
    // The whole text is checked before FromUtf8 is called, so it is reached only with valid UTF-8.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0) {
            // The reported line is one more than the count of line feeds before the offending
            // byte.
            const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
            throw ParseError(line, u"the text is not valid UTF-8");
        }
        at += length;
    }
    return FromUtf8(text);
}

// The first line, blanks and line end left out, as the parser reads it.
bool FirstLineIsOldHeader(std::string_view text) {
    // Leading blanks, and trailing blanks and CRs, are trimmed before comparing. The match is
    // case-sensitive, like the header check in Run.
    std::string_view first = text.substr(0, text.find('\n'));
    const std::size_t start = first.find_first_not_of(" \t");
    const std::size_t end = first.find_last_not_of(" \t\r");
    first = start == std::string_view::npos ? std::string_view() : first.substr(start, end - start + 1);
    return first.size() == kOldHeader.size() && std::equal(first.begin(), first.end(), kOldHeader.begin());
}

// The older export format is in the ANSI code page; every other file is UTF-16LE after its
// byte-order mark, or UTF-8.
UString Decode(std::span<const std::byte> bytes) {
    if (StartsWithBytes(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes.subspan(2));
    if (StartsWithBytes(bytes, {0xFE, 0xFF})) throw ParseError(1, u"big-endian UTF-16 is not supported");
    // The UTF-8 mark is removed so that the first line can still match REGEDIT4.
    if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) bytes = bytes.subspan(3);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A file with the newer header must be valid UTF-8 here, so Windows-1252 text under that
    // header fails instead of being misread.
    return FirstLineIsOldHeader(text) ? FromAnsi(text) : DecodeUtf8(text);
}

// A value's registry type and its raw bytes, in the form SetValue takes them.
struct Data {
    std::uint32_t type;
    std::vector<std::byte> bytes;
};

// Holds views into the decoded text, so it must not outlive the UString it was built on. Run moves
// hive_ out and leaves pos_ at the end of the text.
class Parser {
public:
    Parser(UStringView text, const RootKey& root) : text_(text), root_(root) {}

    Hive Run() {
        const auto header = NextLine();
        // The trimmed header is compared exactly, so case matters. REGEDIT4 is taken whatever
        // encoding Decode chose.
        if (!header || (*header != kHeader && *header != kOldHeader)) {
            Fail(1, Format(u"the first line is not \"%s\"", {kHeader}));
        }
        while (const auto line = NextLine()) {
            // Lines arrive trimmed, so indented comments and lines of blanks are skipped as well.
            if (line->empty() || line->front() == u';') continue;
            if (line->front() == u'[') {
                ParseSection(*line);
            } else if (line->front() == u'"' || line->front() == u'@') {
                ParseValue(*line);
            } else {
                Fail(lineNo_, u"the line is neither a key, a value nor a comment");
            }
        }
        return std::move(hive_);
    }

private:
    UStringView text_;
    RootKey root_;
    // Offset of the next line's first character; it is past the end once the last line has been
    // read.
    std::size_t pos_ = 0;
    std::size_t lineNo_ = 0;  // of the line NextLine returned last
    Hive hive_;
    Key* current_ = nullptr;    // the key of the last section line
    UStringView currentPath_;  // and its path, as the line wrote it

    // Because Fail never returns, ReadData and ReadQuoted can end with it and need no return
    // statement.
    [[noreturn]] static void Fail(std::size_t line, UString problem) { throw ParseError(line, std::move(problem)); }

    // Without its line end and surrounding blanks.
    std::optional<UStringView> NextLine() {
        // A text ending in a line feed yields no empty last line, because pos_ then equals the
        // size.
        if (pos_ >= text_.size()) return std::nullopt;
        std::size_t end = text_.find(u'\n', pos_);
        if (end == UStringView::npos) end = text_.size();
        UStringView line = text_.substr(pos_, end - pos_);
        // Only one CR before the LF is removed; blanks are trimmed afterwards.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++lineNo_;
        return TrimBlanks(line);
    }

    void ParseSection(UStringView line) {
        // This is checked before the closing bracket, so "[-HKCU\Software]" is reported as a
        // deletion.
        if (line.size() > 1 && line[1] == u'-') Fail(lineNo_, u"deleting a key is not supported");
        if (line.size() < 2 || line.back() != u']') Fail(lineNo_, u"\"]\" is missing at the end of the key");
        const UStringView inside = line.substr(1, line.size() - 2);
        const std::size_t slash = inside.find(u'\\');
        // With no backslash, substr takes all of inside, so "[HKCU]" names the root itself with an
        // empty path.
        const UStringView root = inside.substr(0, slash);
        // Either spelling matches in any case, e.g. "hkcu" for kCurrentUser.
        if (!EqualNoCase(root, root_.name) && !EqualNoCase(root, root_.shortName)) {
            Fail(lineNo_, Format(u"the root key \"%s\" is not %s", {root, root_.name}));
        }
        const UStringView path = slash == UStringView::npos ? UStringView() : inside.substr(slash + 1);
        // A trailing backslash, as in "[HKCU\]", leaves an empty path that would otherwise be
        // taken as the root.
        if (slash != UStringView::npos && path.empty()) Fail(lineNo_, u"a key name in the path is empty");
        if (auto problem = KeyPathProblem(path)) Fail(lineNo_, std::move(*problem));
        // SectionKey reads the previous current_ and currentPath_, so both are updated only after
        // it returns.
        current_ = &SectionKey(path);
        currentPath_ = path;
    }

    // An exported file has every key's section before those of the keys below it, each with its
    // whole path: a key nested n deep has n sections above it. Finding each from the root would
    // walk n * n names for the n of them, so a section below the last one is found from there.
    Key& SectionKey(UStringView path) {
        bool created = false;
        // Example: after "Software\A", the path "Software\A\B" starts with it and has "\" right
        // after it, so only "B" is looked up from current_. "Software\AB" fails the "\" test and
        // is found from the root. The prefix compare is case-sensitive, so a path cased
        // differently also takes the walk from the root.
        const bool below = current_ && !currentPath_.empty() && path.size() > currentPath_.size() &&
                           path[currentPath_.size()] == u'\\' && path.starts_with(currentPath_);
        if (below) return current_->EnsurePath(path.substr(currentPath_.size() + 1), created);
        return hive_.root.EnsurePath(path, created);
    }

    void ParseValue(UStringView line) {
        // Values go into the key of the last section, so a value before any section has no key to
        // go into.
        if (!current_) Fail(lineNo_, u"a value comes before any key");
        std::size_t pos = 0;
        UString name;
        // "@" names the default value, whose name stays empty.
        if (line.front() == u'@') {
            ++pos;
        } else {
            name = ReadQuoted(line, pos);
        }
        if (auto problem = ValueNameProblem(name)) Fail(lineNo_, std::move(*problem));
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos == line.size() || line[pos] != u'=') Fail(lineNo_, u"\"=\" is missing after the value name");
        Data data = ReadData(TrimBlanks(line.substr(pos + 1)));
        current_->SetValue(name, data.type, std::move(data.bytes));
    }

    // line[pos] is the opening quote; pos ends past the closing one.
    UString ReadQuoted(UStringView line, std::size_t& pos) const {
        UString out;
        // The first ++pos steps over the opening quote.
        for (++pos; pos < line.size(); ++pos) {
            char16_t c = line[pos];
            if (c == u'"') {
                ++pos;
                return out;
            }
            if (c == u'\\' && ++pos < line.size()) {
                c = line[pos];
                if (c != u'\\' && c != u'"') Fail(lineNo_, Format(u"\"\\%s\" is not an escape", {line.substr(pos, 1)}));
            }
            out += c;
        }
        Fail(lineNo_, u"the closing quote is missing");
    }

    Data ReadData(UStringView text) {
        // Text is recognised by its quote before any keyword is tried.
        if (!text.empty() && text.front() == u'"') return ReadText(text);
        if (text == u"-") Fail(lineNo_, u"deleting a value is not supported");
        if (StartsNoCase(text, u"dword:")) return ReadDword(text.substr(6));
        if (StartsNoCase(text, u"hex:")) return {kRegBinary, ReadHexList(text.substr(4))};
        if (StartsNoCase(text, u"hex(")) return ReadTypedHex(text.substr(4));
        Fail(lineNo_, u"the data is neither text, dword: nor hex:");
    }

    Data ReadText(UStringView text) const {
        std::size_t pos = 0;
        UString value = ReadQuoted(text, pos);
        if (pos != text.size()) Fail(lineNo_, u"unexpected text after the closing quote");
        // ReadText adds exactly one NUL, which is the one NUL that the writer's PlainText requires
        // at the end to write the value back as quoted text.
        value += u'\0';
        return {kRegSz, ToUtf16Le(value)};
    }

    Data ReadDword(UStringView digits) const {
        const auto value = ParseHex(digits, 8);
        if (!value) Fail(lineNo_, u"a dword needs 1 to 8 hexadecimal digits");
        std::vector<std::byte> bytes;
        // Little-endian: "dword:0000002a" gives the bytes 2a 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::byte>(*value >> shift & 0xFF));
        return {kRegDword, std::move(bytes)};
    }

    // After "hex(": the type in hexadecimal, "):" and the list.
    Data ReadTypedHex(UStringView text) {
        // Example: "2):41,00" has its ")" at offset 1, giving type 2 and the list "41,00" from
        // close + 2.
        const std::size_t close = text.find(u')');
        if (close == UStringView::npos) Fail(lineNo_, u"\")\" is missing after hex(");
        const auto type = ParseHex(text.substr(0, close), 8);
        if (!type) Fail(lineNo_, u"the type in hex(...) needs 1 to 8 hexadecimal digits");
        if (close + 1 >= text.size() || text[close + 1] != u':') Fail(lineNo_, u"\":\" is missing after hex(...)");
        return {*type, ReadHexList(text.substr(close + 2))};
    }

    // Bytes separated by commas; a "\" at the end of a line continues the list on the next one.
    std::vector<std::byte> ReadHexList(UStringView first) {
        UString joined;
        std::vector<std::pair<std::size_t, std::size_t>> lineStarts;  // (offset in joined, line)
        for (UStringView piece = first;;) {
            // Each piece records its start in joined and its line before lineNo_ moves on, so
            // ParseBytes can report the line a bad byte came from.
            lineStarts.emplace_back(joined.size(), lineNo_);
            // Only a backslash as the last character continues the list. It is dropped and the
            // next, already trimmed line is appended directly, so digits on both sides of a break
            // join with nothing between them.
            const bool more = !piece.empty() && piece.back() == u'\\';
            joined += more ? piece.substr(0, piece.size() - 1) : piece;
            if (!more) break;
            const auto next = NextLine();
            if (!next) Fail(lineNo_, u"the list of bytes goes on past the end of the file");
            piece = *next;
        }
        return ParseBytes(joined, lineStarts);
    }

    static std::vector<std::byte> ParseBytes(UStringView list,
                                             const std::vector<std::pair<std::size_t, std::size_t>>& lineStarts) {
        std::vector<std::byte> out;
        // An empty or blank list, as in "hex:", gives zero bytes rather than a missing byte.
        if (TrimBlanks(list).empty()) return out;
        // Because of <=, a trailing comma produces an empty token that fails. With no comma left,
        // end is the size and start passes it, which ends the loop. "01, 2,ff" gives 01 02 ff.
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t end = std::min(list.find(u',', start), list.size());
            const UStringView token = TrimBlanks(list.substr(start, end - start));
            if (token.empty()) Fail(LineAt(lineStarts, start), u"a byte is missing before or after a comma");
            const auto byte = ParseHex(token, 2);
            if (!byte) Fail(LineAt(lineStarts, start), Format(u"\"%s\" is not a hexadecimal byte", {token}));
            out.push_back(static_cast<std::byte>(*byte));
            start = end + 1;
        }
        return out;
    }

    static std::size_t LineAt(const std::vector<std::pair<std::size_t, std::size_t>>& lineStarts, std::size_t offset) {
        // upper_bound finds the first piece starting after offset, and the one before it holds
        // offset. The first piece starts at 0, so prev never steps before the beginning.
        auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset,
                                   [](std::size_t o, const auto& start) { return o < start.first; });
        return std::prev(it)->second;
    }
};

}  // namespace

// what_ is built from problem_ and not from problem, which has been moved from by then. This
// relies on problem_ being declared before what_.
ParseError::ParseError(std::size_t line, UString problem)
    : line_(line), problem_(std::move(problem)), what_("line " + std::to_string(line) + ": " + ToUtf8(problem_)) {}

Hive Parse(std::span<const std::byte> bytes, const RootKey& root) {
    // text must live while the Parser runs, because the parser and its section paths are views
    // into it.
    const UString text = Decode(bytes);
    return Parser(text, root).Run();
}

}  // namespace platform::regfile
