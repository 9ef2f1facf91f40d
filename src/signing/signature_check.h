#pragma once
// Checking a file against its signature file, and making one: the publisher's side and the
// workstation's meet here.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/ustring.h"
#include "platform/crypto.h"
#include "signing/signature_file.h"

// A file checked against its signature file: the signature file as read, when it verifies, so
// that what it says of the file (its build, when it was signed) can be relied on; otherwise why
// the file is not signed.
using SignatureVerdict = std::variant<SignatureFile, UString>;

// Checks the file named fileName, whose SHA-256 is digest, against the text of its signature
// file (fileName + ".sig") with key. The reason names the file wherever it helps, e.g.
// "plx.exe.sig is the signature of tkr.exe" or "the signature does not match". Raises
// platform::ECryptoKeyError when the key is not a point of the curve.
SignatureVerdict VerifySignatureFile(std::string_view fileName, const platform::Sha256Digest& digest,
                                     std::string_view signatureFile, const platform::P256PublicKey& key);

// The reason of VerifySignatureFile; nothing when the file is signed.
std::optional<UString> SignatureRefusal(std::string_view fileName, const platform::Sha256Digest& digest,
                                        std::string_view signatureFile, const platform::P256PublicKey& key);

// The text of the signature file for the file named fileName whose build string is version (UTF-8,
// empty when it has none) and whose SHA-256 is digest, signed at the time issued
// (signing/issued_time.h). Raises EMalformedSignature when a line cannot hold the name, the
// version or the time. The signature is checked with the key's own public point before it is given
// out, so a key file whose two halves do not belong together raises platform::ECryptoKeyError
// instead of signing.
std::string SignatureFileFor(std::string_view fileName, std::string_view version, std::string_view issued,
                             const platform::Sha256Digest& digest, const platform::P256PrivateKey& key);

// The SHA-256 of some bytes held whole.
platform::Sha256Digest DigestOf(std::string_view bytes);
