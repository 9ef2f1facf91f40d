#pragma once
// A text's lines, as the log, the boxes and the memo split it at its line breaks and join it again.
#include <vector>

#include "base/ustring.h"

// Split at CR LF, CR or LF; a text ending in a line break gives no empty last line, and an empty
// text no line at all.
std::vector<UString> SplitLines(UStringView text);

// The lines a log or a box shows for the text: as SplitLines, but an empty text is one empty line.
std::vector<UString> ShownLines(UStringView text);

// The lines with CR LF between them.
UString JoinLines(const std::vector<UString>& lines);
