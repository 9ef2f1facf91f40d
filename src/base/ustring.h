#pragma once
// The system's texts are UTF-16 in memory; conversions happen at the edges only.
#include <string>
#include <string_view>

using UString = std::u16string;
using UStringView = std::u16string_view;

// Malformed UTF-8 becomes U+FFFD, so text from outside never fails to convert.
UString FromUtf8(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string ToUtf8(UStringView text);
