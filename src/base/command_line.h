#pragma once
// The arguments of a Windows command line: a program there receives one text and splits it by
// the C runtime's rules (CommandLineToArgvW's), so a caller quotes each argument to match.
#include <optional>
#include <vector>

#include "base/ustring.h"

// The arguments joined by blanks, each quoted where it needs it so that SplitCommandLine (and the
// C runtime) gives back exactly these texts: a blank, a tab, a quote or the empty text puts it in
// quotes, a quote inside is preceded by a backslash, and backslashes before a quote or the closing
// one are doubled. Nothing when an argument holds a NUL, which no command line can carry.
std::optional<UString> JoinCommandLine(const std::vector<UString>& arguments);

// The arguments of a command line that holds no program name, split by the C runtime's rules:
// blanks and tabs separate outside quotes; 2n backslashes before a quote are n and the quote
// opens or closes quoting, 2n + 1 are n and a literal quote; other backslashes stand for
// themselves; a doubled quote inside quotes is one literal quote.
std::vector<UString> SplitCommandLine(UStringView commandLine);

// What follows the program's name on a whole command line, as the system reads that name: up to
// the next quote when it begins with one, otherwise up to the first blank or tab.
UStringView AfterProgramName(UStringView commandLine);
