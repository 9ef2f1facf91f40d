#pragma once
// Base64 (RFC 2045): the encoding of mail attachments and of SMTP login texts, and of the keys
// and signatures of signed updates.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string EncodeBase64(std::string_view bytes);
// The encoding cut into lines of at most 76 characters, each followed by CR LF.
std::string EncodeBase64Lines(std::string_view bytes);

// The bytes of exactly one encoding of them: groups of four characters of the alphabet, "=" only
// as the padding of the last group, and the bits the padding leaves unused all zero. Anything
// else (blanks and line breaks included) gives nothing, so that no two texts decode alike.
std::optional<std::string> DecodeBase64(std::string_view text);
