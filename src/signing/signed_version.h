#pragma once
// The build string a signature file names for a file: the text the program itself reads as the
// file's build (ReadVersionInfo, VersionInfo.h), trimmed as the program trims it, in UTF-8.
#include <string>

#include "base/ustring.h"

// The build string of the file at path; empty when it has none. Raises EMalformedSignature when
// a version line cannot hold it, saying why, e.g. "its FileVersion holds the control character
// U+0009, which a signature file cannot carry".
std::string SignedVersionOf(UStringView path);

// The same for a FileVersion text already read.
std::string SignedVersionText(UStringView fileVersion);
