#pragma once
// Text from a server as vorlnet shows it: control characters escaped, so that no escape sequence
// in a greeting or reply reaches the terminal and no NUL cuts a message short.
#include <functional>
#include <string>

#include "base/ustring.h"

// The text in UTF-8 with C0 controls and DEL written "\xHH" and U+0080 to U+009F "\u00HH". With
// lineBreaks, a message's CR LF and LF stay line breaks (a lone CR, which would overwrite the
// line, is still escaped).
std::string TerminalText(UStringView text, bool lineBreaks = false);

// Runs a command and gives its exit code; a failure that escapes it is printed on standard error
// as TerminalText, without the line end a reply's text ends with ("Unknown error message" and
// the failure's class when it has no message), and gives 1.
int ReportingFailures(const std::function<int()>& command);
