#pragma once
// The writers that turn a mail's texts into the 7-bit lines SMTP carries: header fields (RFC
// 5322), non-ASCII header text as encoded words (RFC 2047), parameters as quoted strings or in
// RFC 2231's form, and text bodies as quoted-printable (RFC 2045). Each writer is pure.
//
// What every line they write satisfies: printable 7-bit ASCII and blanks (tabs too, inside a
// quoted-printable line), nothing else but the CR LF that ends it (quoted-printable text's last
// line has none unless the text ends with a line break); at most kMailLineLength characters
// before the CR LF; never blanks alone. Encoded words appear only in unstructured header fields,
// never in a parameter, and none is longer than 75 characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/ustring.h"

// RFC 2045's limit for quoted-printable and RFC 2047's for lines that hold encoded words, taken
// for every line of a mail so that one rule holds throughout.
inline constexpr std::size_t kMailLineLength = 76;

// "name: text" CR LF, folded into lines at blanks. Plain ASCII text that folds into lines of at
// most kMailLineLength stays readable; any other text becomes UTF-8 encoded words ("B" encoding)
// of whole characters, one a line. Control characters (U+0000 to U+001F, U+007F) are taken as
// blanks first, since a field is one line of text. Unfolded and decoded, the field gives back the
// text with that replacement. name: a field name of at most 60 printable characters without
// blanks or ":".
std::string UnstructuredHeader(std::string_view name, UStringView text);

// "name: value; parameter=..." CR LF. The parameter's text is a quoted string when it is short
// printable ASCII without '"', '\' and "=?"; otherwise it is written as RFC 2231 says, UTF-8 and
// percent-encoded ("filename*=UTF-8''%C3%A9t%C3%A9.el"), in numbered sections on lines of their
// own when it is long. Either way it decodes to the text exactly. name: as above; value: a token
// such as "attachment"; parameter: a token of at most 30 characters.
std::string ParameterHeader(std::string_view name, std::string_view value, std::string_view parameter,
                            UStringView text);

// "name: a, b" CR LF for addresses, folded between them. Characters an address cannot carry
// without SMTPUTF8 (control characters, anything beyond ASCII) become "?", one each; an address
// of blanks alone, or none, is left out; an address longer than a line is the one case of a
// longer line.
std::string AddressHeader(std::string_view name, const std::vector<UString>& addresses);

// The text's UTF-8 as quoted-printable. Every line break of the text (CR LF, a lone CR or a lone
// LF) becomes a CR LF; longer lines are cut by soft breaks ("=" at the line's end, counted in
// kMailLineLength); "=", control characters and bytes beyond ASCII are written "=XX", and so is a
// blank or tab that would end a line. The result ends with CR LF exactly when the text ends with
// a line break, and decodes to the text's UTF-8 with its line breaks as CR LF.
std::string QuotedPrintable(UStringView text);
