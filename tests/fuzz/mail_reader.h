#pragma once
// A strict reader of composed mails, written apart from the mail writers so that the mail fuzzer
// can hold their output against the RFCs (5321, 5322, 2045 to 2047, 2231) rather than against
// themselves. Every rule a mail breaks raises MailFault, saying which.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct MailFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using MailLineSpan = std::span<const std::string_view>;

// The lines of a mail, each ended by CR LF (the last one too). A CR or LF anywhere else, a byte
// that is neither printable ASCII, a blank nor a tab, a line of more than 998 characters, or a
// line of blanks alone is a fault.
std::vector<std::string_view> MailLines(std::string_view mail);

// The lines joined again, a CR LF between each two.
std::string JoinedLines(MailLineSpan lines);

struct MailField {
    std::string_view Name;
    MailLineSpan Lines;  // as written, the first one with the name
    // Unfolded: what follows the colon, with the line ends taken out.
    std::string Value() const;
};

// A header block and what follows it. Lines is the whole entity and outlives the result.
struct MailEntity {
    std::vector<MailField> Fields;
    MailLineSpan Body;
};

// Header fields up to the first empty line (which must be there); every header line either opens
// a field ("Name:") or continues one with a blank or tab.
MailEntity ReadEntity(MailLineSpan lines);

// The parts of a multipart body, each the lines between two delimiter lines ("--" boundary) up to
// the closing one ("--" boundary "--"), which ends the body. A line that begins with the
// delimiter and is neither of the two is a fault.
std::vector<MailLineSpan> MultipartParts(MailLineSpan body, std::string_view boundary);

// An unstructured field's value as a reader of RFC 2047 shows it: encoded words decoded (each at
// most 75 characters, UTF-8 of whole characters), the blanks between two of them dropped, and the
// blank that follows the colon taken off.
std::string DecodeUnstructured(std::string_view value);

// The text of one parameter of a field's value "value; parameter=...": a token, a quoted string
// or RFC 2231's form (with its sections). The value before the parameters must be `value`, and
// `parameter` must be the only parameter there is.
std::string ParameterText(std::string_view fieldValue, std::string_view value, std::string_view parameter);

// Quoted-printable lines decoded (RFC 2045 6.7): each line at most 76 characters, no blank or
// tab at a line's end, "=" only before two uppercase hexadecimal digits or as a soft break.
std::string DecodeQuotedPrintable(MailLineSpan lines);

// Base64 lines of at most 76 characters, decoded; the padding only at the end, and nothing but
// the alphabet.
std::string DecodeBase64Lines(MailLineSpan lines);

// What an SMTP server takes from DATA (RFC 5321 4.5.2): the lines up to the one of a dot alone,
// which must be the last, each with a leading dot taken off.
std::string UndottedData(std::string_view data);

// The character whose UTF-8 begins at bytes[i] into c, and its length; 0 where no character of
// the shortest form up to U+10FFFF begins. Surrogates are taken as characters here.
std::size_t Utf8CharacterAt(std::string_view bytes, std::size_t i, char32_t& c);

// Whether the bytes are UTF-8 of whole characters (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool IsWholeUtf8(std::string_view bytes);
