#include "mail_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace {

constexpr std::size_t kWireLineLength = 998;  // RFC 5322 2.1.1
constexpr std::size_t kEncodedLineLength = 76;  // RFC 2045 6.7 and 6.8
constexpr std::size_t kEncodedWordLength = 75;  // RFC 2047 2

[[noreturn]] void Fault(const std::string& what) { throw MailFault(what); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsPrintable(char c) { return c > ' ' && c < 127; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

int HexDigit(char c, bool upperOnly) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (!upperOnly && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// RFC 2045's token: printable ASCII but tspecials.
bool IsTokenChar(char c) { return IsPrintable(c) && std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos; }

int Sextet(char c) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// One encoding of the bytes, as RFC 4648 4 writes it: groups of four, padding only to close the
// last, the bits it leaves unused zero.
std::string DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) Fault("base64 of " + std::to_string(text.size()) + " characters, not groups of four");
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string out;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int sextet = Sextet(text[i]);
        if (sextet < 0) Fault(std::string("base64 holds '") + text[i] + "'");
        bits = bits << 6 | static_cast<std::uint32_t>(sextet);
        if (i % 4 == 3) {
            out += {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
            bits = 0;
        }
    }
    if (padding == 2) {
        if (bits & 0xF) Fault("base64 padding leaves bits set");
        out += static_cast<char>(bits >> 4);
    } else if (padding == 1) {
        if (bits & 0x3) Fault("base64 padding leaves bits set");
        out += {static_cast<char>(bits >> 10), static_cast<char>(bits >> 2)};
    }
    return out;
}

// "=?charset?encoding?text?=" as one blank-free token; nothing when the token has another shape.
std::optional<std::string> EncodedWord(std::string_view token) {
    if (token.size() < 8 || !token.starts_with("=?") || !token.ends_with("?=")) return std::nullopt;
    const std::string_view inner = token.substr(2, token.size() - 4);
    const std::size_t q1 = inner.find('?');
    const std::size_t q2 = q1 == std::string_view::npos ? q1 : inner.find('?', q1 + 1);
    if (q2 == std::string_view::npos || inner.find('?', q2 + 1) != std::string_view::npos) return std::nullopt;
    const std::string_view charset = inner.substr(0, q1), encoding = inner.substr(q1 + 1, q2 - q1 - 1);
    const std::string_view text = inner.substr(q2 + 1);
    if (token.size() > kEncodedWordLength) Fault("an encoded word of " + std::to_string(token.size()) + " characters");
    if (!SameIgnoringCase(charset, "UTF-8")) Fault("an encoded word in " + std::string(charset));
    std::string bytes;
    if (SameIgnoringCase(encoding, "B")) {
        bytes = DecodeBase64(text);
    } else if (SameIgnoringCase(encoding, "Q")) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '_') {
                bytes += ' ';
            } else if (text[i] != '=') {
                bytes += text[i];
            } else {
                const int high = i + 2 < text.size() ? HexDigit(text[i + 1], true) : -1;
                const int low = high < 0 ? -1 : HexDigit(text[i + 2], true);
                if (low < 0) Fault("a broken escape in a Q encoded word");
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
            }
        }
    } else {
        Fault("an encoded word in encoding " + std::string(encoding));
    }
    if (!IsWholeUtf8(bytes)) Fault("an encoded word that holds no whole UTF-8 characters: " + std::string(token));
    return bytes;
}

struct ParameterSection {
    std::string Text;  // decoded
    bool Extended = false;
};

// A quoted string (RFC 5322 3.2.4) at the start of text, which is advanced past it.
std::string QuotedString(std::string_view& text) {
    std::string out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            text.remove_prefix(i + 1);
            return out;
        }
        if (text[i] == '\\' && ++i == text.size()) break;
        if (!IsPrintable(text[i]) && text[i] != ' ') Fault("a quoted string holds a control character");
        out += text[i];
    }
    Fault("a quoted string without its closing quote");
}

// RFC 2231's percent-encoding of octets; what is not escaped must be an attribute character.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!IsTokenChar(text[i]) || text[i] == '*' || text[i] == '\'' || text[i] == '%')
                Fault(std::string("an extended parameter holds '") + text[i] + "' unescaped");
            out += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1], false) : -1;
        const int low = high < 0 ? -1 : HexDigit(text[i + 2], false);
        if (low < 0) Fault("a broken percent escape in a parameter");
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// "charset'language'" before the first extended section's text, which must name UTF-8.
std::string_view WithoutCharset(std::string_view text) {
    const std::size_t first = text.find('\'');
    const std::size_t second = first == std::string_view::npos ? first : text.find('\'', first + 1);
    if (second == std::string_view::npos) Fault("an extended parameter without charset and language");
    if (!SameIgnoringCase(text.substr(0, first), "UTF-8")) Fault("an extended parameter in " + std::string(text.substr(0, first)));
    return text.substr(second + 1);
}

// One "attribute=value" of parameter's family into sections: "p", "p*", "p*N" or "p*N*".
void AddParameter(std::map<unsigned, ParameterSection>& sections, std::string_view attribute, std::string_view parameter,
                  std::string raw, bool quoted) {
    if (attribute.size() < parameter.size() || !SameIgnoringCase(attribute.substr(0, parameter.size()), parameter))
        Fault("a parameter nobody wrote: " + std::string(attribute));
    std::string_view rest = attribute.substr(parameter.size());
    ParameterSection section;
    section.Extended = rest.ends_with('*');
    if (section.Extended) rest.remove_suffix(1);
    unsigned number = 0;
    if (!rest.empty()) {
        if (rest.front() != '*' || rest.size() < 2 || rest.size() > 7 || (rest.size() > 2 && rest[1] == '0'))
            Fault("a parameter nobody wrote: " + std::string(attribute));
        for (const char c : rest.substr(1)) {
            if (c < '0' || c > '9') Fault("a parameter nobody wrote: " + std::string(attribute));
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
    }
    if (section.Extended && quoted) Fault("an extended parameter in quotes");
    if (section.Extended) {
        section.Text = PercentDecoded(number == 0 ? WithoutCharset(raw) : std::string_view(raw));
    } else {
        section.Text = std::move(raw);
    }
    if (!sections.emplace(number, std::move(section)).second) Fault("a parameter section given twice: " + std::string(attribute));
}

}  // namespace

std::vector<std::string_view> MailLines(std::string_view mail) {
    std::vector<std::string_view> lines;
    while (!mail.empty()) {
        const std::size_t end = mail.find_first_of("\r\n");
        if (end == std::string_view::npos) Fault("the mail does not end with CR LF");
        if (mail.compare(end, 2, "\r\n") != 0) Fault("a bare CR or LF after line " + std::to_string(lines.size() + 1));
        const std::string_view line = mail.substr(0, end);
        if (line.size() > kWireLineLength) Fault("a line of " + std::to_string(line.size()) + " characters");
        if (!line.empty() && std::all_of(line.begin(), line.end(), IsBlank)) Fault("a line of blanks alone");
        for (const char c : line)
            if (!IsPrintable(c) && !IsBlank(c)) Fault("byte " + std::to_string(static_cast<unsigned char>(c)) + " in a line");
        lines.push_back(line);
        mail.remove_prefix(end + 2);
    }
    return lines;
}

std::string JoinedLines(MailLineSpan lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string MailField::Value() const {
    std::string out(Lines.front().substr(Name.size() + 1));
    for (const std::string_view line : Lines.subspan(1)) out += line;
    return out;
}

MailEntity ReadEntity(MailLineSpan lines) {
    MailEntity entity;
    std::size_t i = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string_view line = lines[i];
        if (IsBlank(line.front())) {
            if (entity.Fields.empty()) Fault("the header begins with a continuation line");
            MailField& field = entity.Fields.back();
            field.Lines = lines.subspan(static_cast<std::size_t>(field.Lines.data() - lines.data()), field.Lines.size() + 1);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), IsPrintable))
            Fault("a header line that is no field: " + std::string(line));
        entity.Fields.push_back({line.substr(0, colon), lines.subspan(i, 1)});
    }
    if (i == lines.size()) Fault("a header block without the empty line that ends it");
    entity.Body = lines.subspan(i + 1);
    return entity;
}

std::vector<MailLineSpan> MultipartParts(MailLineSpan body, std::string_view boundary) {
    const std::string delimiter = "--" + std::string(boundary);
    std::vector<MailLineSpan> parts;
    std::optional<std::size_t> start;  // the first line of the part being read
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (!body[i].starts_with(delimiter)) continue;
        const std::string_view rest = body[i].substr(delimiter.size());
        if (rest != "" && rest != "--") Fault("a line that begins with the boundary: " + std::string(body[i]));
        if (start) parts.push_back(body.subspan(*start, i - *start));
        if (rest == "--") {
            if (!start) Fault("the closing delimiter before any part");
            if (i + 1 != body.size()) Fault("lines after the closing delimiter");
            return parts;
        }
        start = i + 1;
    }
    Fault("a multipart body without its closing delimiter");
}

std::string DecodeUnstructured(std::string_view value) {
    std::string out, blanks;
    bool afterWord = false;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t end = IsBlank(value[i]) ? value.find_first_not_of(" \t", i) : value.find_first_of(" \t", i);
        const std::string_view run = value.substr(i, end == std::string_view::npos ? value.size() - i : end - i);
        i += run.size();
        if (IsBlank(run.front())) {
            blanks = run;
            continue;
        }
        const std::optional<std::string> word = EncodedWord(run);
        if (!(word && afterWord)) out += blanks;
        out += word ? *word : std::string(run);
        blanks.clear();
        afterWord = word.has_value();
    }
    out += blanks;
    if (out.empty()) return out;
    if (out.front() != ' ') Fault("an unstructured field without a blank after its colon");
    return out.substr(1);
}

std::string ParameterText(std::string_view fieldValue, std::string_view value, std::string_view parameter) {
    std::string_view rest = fieldValue;
    const std::size_t semicolon = rest.find(';');
    if (TrimmedBlanks(rest.substr(0, semicolon)) != value)
        Fault("the field's value is not " + std::string(value) + ": " + std::string(fieldValue));
    std::map<unsigned, ParameterSection> sections;
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon);
    while (!rest.empty()) {
        if (rest.front() != ';') Fault("parameters not separated by ';': " + std::string(fieldValue));
        rest = TrimmedBlanks(rest.substr(1));
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) Fault("a parameter without a value: " + std::string(fieldValue));
        const std::string_view attribute = rest.substr(0, equals);
        rest.remove_prefix(equals + 1);
        const bool quoted = rest.starts_with('"');
        std::string text;
        if (quoted) {
            text = QuotedString(rest);
        } else {
            const std::size_t end = std::min(rest.find(';'), rest.size());
            text = TrimmedBlanks(rest.substr(0, end));
            rest.remove_prefix(end);
            if (text.empty() || !std::all_of(text.begin(), text.end(), IsTokenChar))
                Fault("a parameter value that is no token: " + text);
        }
        AddParameter(sections, attribute, parameter, std::move(text), quoted);
        rest = TrimmedBlanks(rest);
    }
    if (sections.empty()) Fault("no parameter " + std::string(parameter) + " in " + std::string(fieldValue));
    std::string out;
    unsigned expected = 0;
    for (const auto& [number, section] : sections) {
        if (number != expected++) Fault("parameter section " + std::to_string(expected - 1) + " is missing");
        out += section.Text;
    }
    return out;
}

std::string DecodeQuotedPrintable(MailLineSpan lines) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view line = lines[k];
        if (line.size() > kEncodedLineLength) Fault("a quoted-printable line of " + std::to_string(line.size()) + " characters");
        if (!line.empty() && IsBlank(line.back())) Fault("a quoted-printable line ends with a blank or tab");
        // An escape ends with a digit, so a line that ends with "=" ends with a soft break.
        const bool soft = line.ends_with('=');
        if (soft) line.remove_suffix(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '=') {
                out += line[i];
                continue;
            }
            const int high = i + 2 < line.size() ? HexDigit(line[i + 1], true) : -1;
            const int low = high < 0 ? -1 : HexDigit(line[i + 2], true);
            if (low < 0) Fault("a broken quoted-printable escape: " + std::string(lines[k]));
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (!soft && k + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

std::string DecodeBase64Lines(MailLineSpan lines) {
    std::string text;
    for (const std::string_view line : lines) {
        if (line.size() > kEncodedLineLength) Fault("a base64 line of " + std::to_string(line.size()) + " characters");
        if (text.ends_with('=') && !line.empty()) Fault("base64 goes on after its padding");
        text += line;
    }
    return DecodeBase64(text);
}

std::string UndottedData(std::string_view data) {
    std::string out;
    while (!data.empty()) {
        const std::size_t end = data.find("\r\n");
        if (end == std::string_view::npos) Fault("DATA does not end with CR LF");
        std::string_view line = data.substr(0, end);
        data.remove_prefix(end + 2);
        if (line == ".") {
            if (!data.empty()) Fault("a line of a dot alone ends DATA early");
            return out;
        }
        if (line.starts_with('.')) line.remove_prefix(1);
        out += line;
        out += "\r\n";
    }
    Fault("DATA without the line of a dot alone");
}

std::size_t Utf8CharacterAt(std::string_view bytes, std::size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                              : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return 0;
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    return c < kLeast[length] || c > 0x10FFFF ? 0 : length;
}

bool IsWholeUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = Utf8CharacterAt(bytes, i, c);
        if (length == 0 || (c >= 0xD800 && c < 0xE000)) return false;
        i += length;
    }
    return true;
}
