#pragma once
// The signature file the publisher puts beside a file of the update folder, under the file's
// name followed by ".sig": five lines of text that a person can read and check by hand.
//
//   file plx.exe
//   version 1.0.0.15
//   issued 2026-12-14T05:37:56Z
//   sha256 <the file's SHA-256 in 64 lowercase hexadecimal digits>
//   signature <base64 of 64 bytes, r then s, of an ECDSA P-256 signature>
//
// The signature is made over the SHA-256 of the first four lines, line feeds included, so the
// build a file claims to be and when it was signed are the publisher's word as much as its bytes.
// A file without a build string has the line "version" alone. Every line ends in a line feed
// alone, and nothing comes before the first line or after the last.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "platform/crypto.h"

// A text that is not a signature file. The message says what is wrong, e.g. "line 4 is not ...".
class EMalformedSignature : public Exception {
public:
    using Exception::Exception;
};

struct SignatureFile {
    std::string fileName;
    // The file's build string in UTF-8, byte for byte as the line holds it (IsSignableVersion);
    // empty when the file has none.
    std::string version;
    // The UTC time of signing (IsIssuedTime, signing/issued_time.h).
    std::string issued;
    platform::Sha256Digest digest{};
    platform::P256Signature signature{};
};

// No signature file is longer; a longer text is not read at all.
inline constexpr std::size_t kSignatureFileMost = 1024;

// 1 to 255 characters of printable ASCII other than the blank, "/" and "\": a file of the
// update folder, whose name a line can hold whole.
bool IsSignableName(std::string_view name);

// 1 to 255 bytes of valid UTF-8 without control characters (below U+0020, and U+007F) and
// without a blank at either end: a build string, trimmed, that a line holds as it is.
bool IsSignableVersion(std::string_view utf8);

std::string LowerHex(std::span<const std::byte> bytes);

// The second line without its line feed: "version" alone when the build string is empty,
// otherwise "version", a blank and the build string.
std::string VersionLine(std::string_view version);

// The four lines the signature is made over: all of the file's text but its signature.
std::string SignedLines(const SignatureFile& file);

std::string SignatureFileText(const SignatureFile& file);

SignatureFile ParseSignatureFile(std::string_view text);
