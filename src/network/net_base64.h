#pragma once
// Base64 (RFC 2045): the encoding of mail attachments and of SMTP login texts.
#include <string>
#include <string_view>
#include <vector>

std::string EncodeBase64(std::string_view bytes);
// The encoding cut into lines of at most 76 characters, each followed by CR LF.
std::string EncodeBase64Lines(std::string_view bytes);
