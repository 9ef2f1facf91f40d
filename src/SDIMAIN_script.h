#pragma once
// The paths a command script carries, as every script writer puts them in.
#include "base/ustring.h"

// A path as a command script's line holds it: "%" doubled, since the command processor reads it
// as the start of a variable. A script is written in the ANSI code page, so a path with a
// character the page cannot hold would name another file; it raises EFCreateError
// "Cannot create file "<script>". ..." naming both, before the script is written.
UString CommandScriptPath(UStringView scriptPath, UStringView path);
