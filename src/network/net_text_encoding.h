#pragma once
// The encodings a text protocol's control connection can use, and the conversions for each.
#include <string>
#include <string_view>

#include "base/ustring.h"

enum class TNetTextEncoding {
    // A character below 256 is that byte, any other "?"; each byte is the character of its number.
    enc8Bit,
    // Malformed input becomes U+FFFD.
    encUTF8,
    // A character above 127 is "?"; a byte above 127 comes in as U+FFFD.
    enc7Bit,
};

std::string EncodeWireText(UStringView text, TNetTextEncoding encoding);
UString DecodeWireText(std::string_view bytes, TNetTextEncoding encoding);
