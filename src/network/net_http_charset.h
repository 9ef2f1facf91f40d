#pragma once
// A body as text, in the character set its Content-Type declares.
#include <cstddef>
#include <span>

#include "base/ustring.h"

// ISO-8859-1, Windows-1252 and US-ASCII read as the ANSI code page; UTF-8, and any body that
// declares nothing or something unknown, as UTF-8.
UString DecodeBody(std::span<const std::byte> body, UStringView contentType);
