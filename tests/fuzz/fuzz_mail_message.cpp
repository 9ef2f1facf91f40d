// Any sender, recipients, subject, body and attachments through the mail writer, and what it
// writes read back by a reader of its own (mail_reader.h): CR LF lines of 7-bit text, none over
// 998 characters and none but an address over 76, exactly the writer's header fields, and every
// text given back as the writers promise, controls in the subject as blanks and characters an
// address cannot carry as "?". Then the same mail as DATA carries it, dot-stuffed.
//
// The input is split at each byte 0xFF, which UTF-8 never holds: the sender, the recipients
// (split again at each 0xFE; none when the field is empty), the subject, the body, then a name
// and a content for each attachment (a name without a content has an empty one). Texts are UTF-8
// in which a byte that begins no character stands for the character of its own value (U+0080 to
// U+00FE) and the three-byte form of a surrogate for that surrogate alone, so every UTF-16 text
// is within reach; a content is its bytes as they are.
//
// An address is cut to 254 UTF-16 units: SMTP takes a path of at most 256 octets (RFC 5321
// 4.5.3.1.3), and the writer relies on a server having refused a longer one at MAIL or RCPT before
// the mail is written; a longer address would be written on a line of its own beyond 998.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "mail_reader.h"
#include "network/net_mail_message.h"
#include "network/net_smtp.h"

namespace {

constexpr std::size_t kLineLength = 76;
constexpr std::size_t kAddressLength = 254;
constexpr std::int64_t kDate = 1'700'000'000;
constexpr std::string_view kDateText = " Tue, 14 Nov 2023 22:13:20 +0000";

// The message is a fixed text, so that checks that hold cost nothing more; the mail is shown
// with it.
void Check(bool holds, const char* what) {
    if (!holds) throw MailFault(what);
}

// The input's text: UTF-8, surrogates alone included, and any other byte the character of its value.
UString TextOf(std::string_view bytes) {
    UString text;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = Utf8CharacterAt(bytes, i, c);
        if (length == 0) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i++]));
            continue;
        }
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return text;
}

// The characters of a UTF-16 text; a surrogate alone is U+FFFD.
std::vector<char32_t> Characters(UStringView text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        out.push_back(c);
    }
    return out;
}

std::string Utf8Of(const std::vector<char32_t>& characters) {
    std::string out;
    for (const char32_t c : characters) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

std::string Utf8Of(UStringView text) { return Utf8Of(Characters(text)); }

// The subject as a reader gets it back: a header field is one line, so controls are blanks.
std::string ExpectedSubject(UStringView subject) {
    std::vector<char32_t> characters = Characters(subject);
    std::replace_if(characters.begin(), characters.end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }, U' ');
    return Utf8Of(characters);
}

// The body's UTF-8 with each line break (CR LF, CR or LF) a CR LF.
std::string ExpectedBody(UStringView body) {
    UString text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == u'\r' && i + 1 < body.size() && body[i + 1] == u'\n') continue;
        text += body[i] == u'\r' || body[i] == u'\n' ? UStringView(u"\r\n") : body.substr(i, 1);
    }
    return Utf8Of(text);
}

// An address as the header shows it: a character that is not printable ASCII is "?".
std::string ShownAddress(UStringView address) {
    std::string out;
    for (const char32_t c : Characters(address)) out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return out;
}

std::vector<std::string_view> Split(std::string_view bytes, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find(separator, start);
        pieces.push_back(bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

UString Address(std::string_view bytes) { return TextOf(bytes).substr(0, kAddressLength); }

TMailMessage MailOf(std::string_view input) {
    const std::vector<std::string_view> fields = Split(input, '\xFF');
    const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
    TMailMessage mail;
    mail.Date = kDate;
    mail.From = Address(field(0));
    if (!field(1).empty())
        for (const std::string_view recipient : Split(field(1), '\xFE')) mail.Recipients.push_back(Address(recipient));
    mail.Subject = TextOf(field(2));
    mail.Body = TextOf(field(3));
    for (std::size_t i = 4; i < fields.size(); i += 2) mail.Attachments.push_back({TextOf(field(i)), std::string(field(i + 1))});
    return mail;
}

void CheckFieldNames(const MailEntity& entity, std::initializer_list<std::string_view> names, const char* what) {
    Check(std::equal(entity.Fields.begin(), entity.Fields.end(), names.begin(), names.end(),
                     [](const MailField& field, std::string_view name) { return field.Name == name; }),
          what);
}

const MailField& FieldNamed(const MailEntity& entity, std::string_view name) {
    for (const MailField& field : entity.Fields)
        if (field.Name == name) return field;
    throw MailFault("no field " + std::string(name));
}

// Header lines: no tabs, and at most kLineLength characters but for an address field's lines.
void CheckHeaderLines(const MailEntity& entity) {
    for (const MailField& field : entity.Fields) {
        const bool addresses = field.Name == "From" || field.Name == "To";
        for (const std::string_view line : field.Lines) {
            Check(line.find('\t') == std::string_view::npos, "a tab in a header field");
            Check(addresses || line.size() <= kLineLength, "a header line of more than 76 characters");
        }
    }
}

// "Name: a, b": the addresses as shown, those of blanks alone left out, folded only between two,
// and a line longer than kLineLength only where one address alone is longer.
void CheckAddressField(const MailField& field, const std::vector<UString>& addresses) {
    std::vector<std::string> shown;
    for (const UString& address : addresses)
        if (std::string text = ShownAddress(address); text.find_first_not_of(' ') != std::string::npos) shown.push_back(text);
    std::string whole = std::string(field.Name) + ":";
    std::vector<std::size_t> starts;  // where each address's piece begins in whole
    for (std::size_t k = 0; k < shown.size(); ++k) {
        starts.push_back(whole.size());
        whole += " " + shown[k] + (k + 1 < shown.size() ? "," : "");
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < field.Lines.size(); ++i) {
        const std::string_view line = field.Lines[i];
        Check(whole.compare(at, line.size(), line) == 0, "an address field does not give back the addresses");
        const auto piecesOnLine = std::count_if(starts.begin(), starts.end(), [&](std::size_t s) { return s >= at && s < at + line.size(); });
        Check(i == 0 || std::find(starts.begin(), starts.end(), at) != starts.end(), "an address field folded inside an address");
        Check(line.size() <= kLineLength || piecesOnLine <= 1, "a line of more than 76 characters with more than one address");
        at += line.size();
    }
    Check(at == whole.size(), "an address field lacks addresses");
}

void CheckMessageID(std::string_view value) {
    Check(value.starts_with(" <") && value.ends_with('>') && value.size() > 4, "a Message-ID without its brackets");
    const std::string_view id = value.substr(2, value.size() - 3);
    const std::size_t at = id.find('@');
    Check(at != std::string_view::npos && at > 0 && at + 1 < id.size() && id.find('@', at + 1) == std::string_view::npos,
          "a Message-ID without one @ between two parts");
    Check(id.find_first_of(" \t<>()[]\\,;:\"") == std::string_view::npos, "a Message-ID with a special character");
}

std::string Boundary(const MailField& contentType) {
    const std::string boundary = ParameterText(contentType.Value(), "multipart/mixed", "boundary");
    Check(!boundary.empty() && boundary.size() <= 70 && boundary.back() != ' ', "a boundary of the wrong size");
    for (const char c : boundary)
        Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos,
              "a boundary with a character it may not hold");
    return boundary;
}

void CheckTextPart(MailLineSpan lines, UStringView body) {
    const MailEntity part = ReadEntity(lines);
    CheckFieldNames(part, {"Content-Type", "Content-Transfer-Encoding"}, "the text part's fields are not the writer's");
    CheckHeaderLines(part);
    Check(ParameterText(FieldNamed(part, "Content-Type").Value(), "text/plain", "charset") == "UTF-8", "the text is not UTF-8");
    Check(FieldNamed(part, "Content-Transfer-Encoding").Value() == " quoted-printable", "the text is not quoted-printable");
    Check(DecodeQuotedPrintable(part.Body) == ExpectedBody(body), "the text does not decode to the body");
}

void CheckAttachment(MailLineSpan lines, const TMailAttachment& attachment) {
    const MailEntity part = ReadEntity(lines);
    CheckFieldNames(part, {"Content-Type", "Content-Transfer-Encoding", "Content-Disposition"},
                    "an attachment's fields are not the writer's");
    CheckHeaderLines(part);
    const std::string name = Utf8Of(attachment.FileName);
    Check(ParameterText(FieldNamed(part, "Content-Type").Value(), "application/octet-stream", "name") == name,
          "the attachment's name does not decode to its name");
    Check(ParameterText(FieldNamed(part, "Content-Disposition").Value(), "attachment", "filename") == name,
          "the attachment's file name does not decode to its name");
    Check(FieldNamed(part, "Content-Transfer-Encoding").Value() == " base64", "the attachment is not in base64");
    Check(DecodeBase64Lines(part.Body) == attachment.Bytes, "the attachment does not decode to its content");
}

void CheckMail(const TMailMessage& mail, const std::string& composed) {
    const std::vector<std::string_view> lines = MailLines(composed);
    const MailEntity top = ReadEntity(lines);
    CheckFieldNames(top, {"Date", "Message-ID", "From", "To", "Subject", "MIME-Version", "Content-Type"},
                    "the mail's header fields are not the writer's");
    CheckHeaderLines(top);
    Check(FieldNamed(top, "Date").Value() == kDateText, "the date is not the mail's");
    CheckMessageID(FieldNamed(top, "Message-ID").Value());
    CheckAddressField(FieldNamed(top, "From"), {mail.From});
    CheckAddressField(FieldNamed(top, "To"), mail.Recipients);
    Check(DecodeUnstructured(FieldNamed(top, "Subject").Value()) == ExpectedSubject(mail.Subject),
          "the subject does not decode to the subject");
    Check(FieldNamed(top, "MIME-Version").Value() == " 1.0", "MIME-Version is not 1.0");
    for (const std::string_view line : top.Body) Check(line.size() <= kLineLength, "a body line of more than 76 characters");

    const std::vector<MailLineSpan> parts = MultipartParts(top.Body, Boundary(FieldNamed(top, "Content-Type")));
    Check(parts.size() == 1 + mail.Attachments.size(), "the parts are not the text and each attachment");
    CheckTextPart(parts[0], mail.Body);
    for (std::size_t i = 0; i < mail.Attachments.size(); ++i) CheckAttachment(parts[i + 1], mail.Attachments[i]);

    Check(UndottedData(DotStuff(composed)) == composed, "DATA does not give back the mail");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TMailMessage mail = MailOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string composed = mail.Compose();
    try {
        CheckMail(mail, composed);
    } catch (const MailFault& fault) {
        std::fprintf(stderr, "The mail breaks a rule: %s\n----\n", fault.what());
        std::fwrite(composed.data(), 1, composed.size(), stderr);
        std::fprintf(stderr, "\n----\n");
        std::abort();
    }
    return 0;
}
