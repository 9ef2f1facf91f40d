#pragma once
// The signature file the publisher puts beside a file of the update folder, under the file's
// name followed by ".sig": three lines of text that a person can read and check by hand.
//
//   file plx.exe
//   sha256 <the file's SHA-256 in 64 lowercase hexadecimal digits>
//   signature <base64 of 64 bytes, r then s, of an ECDSA P-256 signature>
//
// The signature is made over the SHA-256 of the first two lines, line feeds included. Every line
// ends in a line feed alone, and nothing comes before the first line or after the last.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "platform/crypto.h"

// A text that is not a signature file. The message says what is wrong, e.g. "line 2 is not ...".
class EMalformedSignature : public Exception {
public:
    using Exception::Exception;
};

struct SignatureFile {
    std::string fileName;
    platform::Sha256Digest digest{};
    platform::P256Signature signature{};
};

// No signature file is longer; a longer text is not read at all.
inline constexpr std::size_t kSignatureFileMost = 1024;

// 1 to 255 characters of printable ASCII other than the blank, "/" and "\": a file of the
// update folder, whose name a line can hold whole.
bool IsSignableName(std::string_view name);

std::string LowerHex(std::span<const std::byte> bytes);

// The two lines the signature is made over.
std::string SignedLines(std::string_view fileName, const platform::Sha256Digest& digest);

std::string SignatureFileText(const SignatureFile& file);

SignatureFile ParseSignatureFile(std::string_view text);
