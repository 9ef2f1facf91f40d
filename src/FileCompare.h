#pragma once
// Whether two files hold the same bytes.
#include "base/ustring.h"

// Reads both side by side in pieces, so that a component of any size is compared in little memory.
// A file that cannot be opened or read raises EFOpenError or EStreamError with the system's text.
bool SameFileContent(UStringView first, UStringView second);
