#include "network/net_mail_encoding.h"

#include <algorithm>
#include <optional>

#include "network/net_base64.h"

namespace {

constexpr const char* kCrLf = "\r\n";
// "=?UTF-8?B?" and "?=" around the encoded text.
constexpr std::size_t kEncodedWordFrame = 12;
constexpr std::size_t kEncodedWordLength = 75;

bool IsPrintableAscii(char16_t c) { return c >= 0x20 && c < 0x7F; }

std::string Escaped(char mark, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {mark, kDigits[byte >> 4], kDigits[byte & 15]};
}

// The UTF-8 of each character, one piece a character, so that nothing cuts one in two.
std::vector<std::string> CharacterPieces(UStringView text) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        pieces.push_back(ToUtf8(text.substr(i, pair ? 2 : 1)));
        if (pair) ++i;
    }
    return pieces;
}

// Plain text folded before blanks; nothing when the text cannot be shown that way: beyond
// printable ASCII, with a blank at either end (lost or left alone on a line), with what a reader
// would take for an encoded word, or with a word too long for a line.
std::optional<std::string> FoldedPlainText(const std::string& head, UStringView text) {
    if (text.front() == u' ' || text.back() == u' ' || text.find(u"=?") != UStringView::npos) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), IsPrintableAscii)) return std::nullopt;
    const std::string ascii = ToUtf8(text);
    // Each piece but the first begins at a blank; a fold goes before it.
    std::vector<std::string> pieces{" " + ascii.substr(0, ascii.find(' '))};
    for (std::size_t blank = ascii.find(' '); blank != std::string::npos;) {
        const std::size_t next = ascii.find(' ', blank + 1);
        pieces.push_back(ascii.substr(blank, next - blank));
        blank = next;
    }
    std::string out, line = head;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A fold before a piece of blanks alone would leave a line of blanks.
        const bool hasWord = pieces[i].find_first_not_of(' ') != std::string::npos;
        if (i > 0 && hasWord && line.size() + pieces[i].size() > kMailLineLength) {
            out += line + kCrLf;
            line.clear();
        }
        line += pieces[i];
        if (line.size() > kMailLineLength) return std::nullopt;
    }
    return out + line + kCrLf;
}

// The bytes an encoded word can carry after what a line holds already and a blank.
std::size_t EncodedWordRoom(const std::string& line) {
    const std::size_t free = std::min(kEncodedWordLength, kMailLineLength - std::min(kMailLineLength, line.size() + 1));
    return free < kEncodedWordFrame ? 0 : (free - kEncodedWordFrame) / 4 * 3;
}

std::string EncodedWords(const std::string& head, UStringView text) {
    const std::vector<std::string> pieces = CharacterPieces(text);
    std::string out, line = head;
    for (std::size_t i = 0; i < pieces.size();) {
        // One character takes four bytes at most.
        if (EncodedWordRoom(line) < 4) {
            out += line + kCrLf;
            line.clear();
        }
        const std::size_t room = EncodedWordRoom(line);
        std::string bytes;
        while (i < pieces.size() && bytes.size() + pieces[i].size() <= room) bytes += pieces[i++];
        line += " =?UTF-8?B?" + EncodeBase64(bytes) + "?=";
        if (i < pieces.size()) {
            out += line + kCrLf;
            line.clear();
        }
    }
    return out + line + kCrLf;
}

bool IsQuotable(UStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return IsPrintableAscii(c) && c != u'"' && c != u'\\'; }) &&
           text.find(u"=?") == UStringView::npos;
}

// RFC 5987's attr-char: what a parameter value in RFC 2231's form may show as it is.
bool IsAttributeChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::vector<std::string> PercentEncodedPieces(UStringView text) {
    std::vector<std::string> pieces = CharacterPieces(text);
    for (std::string& piece : pieces) {
        std::string encoded;
        for (const char c : piece) {
            const auto byte = static_cast<unsigned char>(c);
            encoded += IsAttributeChar(byte) ? std::string(1, c) : Escaped('%', byte);
        }
        piece = encoded;
    }
    return pieces;
}

// The parameter in RFC 2231's form after head: on head's line or the next when it fits there,
// else in numbered sections a line each.
std::string ExtendedParameter(const std::string& head, std::string_view parameter, UStringView text) {
    const std::vector<std::string> pieces = PercentEncodedPieces(text);
    std::string whole = " " + std::string(parameter) + "*=UTF-8''";
    for (const std::string& piece : pieces) whole += piece;
    if (head.size() + whole.size() <= kMailLineLength) return head + whole + kCrLf;
    if (whole.size() <= kMailLineLength) return head + kCrLf + whole + kCrLf;
    std::string out = head;
    std::size_t i = 0;
    for (int section = 0;; ++section) {
        std::string line = " " + std::string(parameter) + "*" + std::to_string(section) + "*=" + (section == 0 ? "UTF-8''" : "");
        // Room is kept for the ";" that separates the sections; a section takes one character at
        // least, whatever the parameter's name leaves.
        const std::size_t first = i;
        while (i < pieces.size() && (i == first || line.size() + pieces[i].size() + 1 <= kMailLineLength)) line += pieces[i++];
        out += kCrLf + line;
        if (i == pieces.size()) return out + kCrLf;
        out += ";";
    }
}

// How a byte of a line is written: as it is, or "=XX" when it is "=", a control character other
// than a tab, beyond ASCII, or a blank or tab that ends the line (it would be lost in transport).
bool WrittenAsIs(std::string_view line, std::size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const bool endsLine = i + 1 == line.size() && (c == ' ' || c == '\t');
    return ((c >= 32 && c < 127 && c != '=') || c == '\t') && !endsLine;
}

// One line of text as quoted-printable lines, soft breaks included, without the last line end.
std::string QuotedPrintableLine(std::string_view line) {
    std::size_t remaining = 0;
    for (std::size_t i = 0; i < line.size(); ++i) remaining += WrittenAsIs(line, i) ? 1 : 3;
    std::string out;
    out.reserve(remaining + remaining / (kMailLineLength - 1) * 3);
    std::size_t current = 0;  // characters on the line being written
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::size_t size = WrittenAsIs(line, i) ? 1 : 3;
        // The last line may fill kMailLineLength; a line cut short keeps one place for the "=".
        if (current + remaining > kMailLineLength && current + size > kMailLineLength - 1) {
            out += "=\r\n";
            current = 0;
        }
        if (size == 1) out += line[i];
        else out += Escaped('=', static_cast<unsigned char>(line[i]));
        current += size;
        remaining -= size;
    }
    return out;
}

}  // namespace

std::string UnstructuredHeader(std::string_view name, UStringView text) {
    UString clean(text);
    std::replace_if(clean.begin(), clean.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }, u' ');
    const std::string head = std::string(name) + ":";
    if (clean.empty()) return head + kCrLf;
    if (auto plain = FoldedPlainText(head, clean)) return *plain;
    return EncodedWords(head, clean);
}

std::string ParameterHeader(std::string_view name, std::string_view value, std::string_view parameter,
                            UStringView text) {
    const std::string head = std::string(name) + ": " + std::string(value) + ";";
    if (IsQuotable(text)) {
        const std::string quoted = " " + std::string(parameter) + "=\"" + ToUtf8(text) + "\"";
        if (head.size() + quoted.size() <= kMailLineLength) return head + quoted + kCrLf;
        if (quoted.size() <= kMailLineLength) return head + kCrLf + quoted + kCrLf;
    }
    return ExtendedParameter(head, parameter, text);
}

std::string AddressHeader(std::string_view name, const std::vector<UString>& addresses) {
    // An address of blanks alone names nobody, and its blanks could neither begin a line (a line of
    // blanks ends the header for some readers) nor always find room at the end of one.
    std::vector<std::string> shown;
    for (const UString& address : addresses) {
        std::string text;
        for (const std::string& c : CharacterPieces(address))
            text += c.size() == 1 && IsPrintableAscii(static_cast<char16_t>(c[0])) ? c[0] : '?';
        if (text.find_first_not_of(' ') != std::string::npos) shown.push_back(std::move(text));
    }
    std::string out, line = std::string(name) + ":";
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::string piece = " " + shown[k] + (k + 1 < shown.size() ? "," : "");
        if (k > 0 && line.size() + piece.size() > kMailLineLength) {
            out += line + kCrLf;
            line.clear();
        }
        line += piece;
    }
    return out + line + kCrLf;
}

std::string QuotedPrintable(UStringView text) {
    const std::string utf8 = ToUtf8(text);
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        out += QuotedPrintableLine(std::string_view(utf8).substr(start, end - start));
        if (end == std::string::npos) return out;
        out += kCrLf;
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}
