#pragma once
// Checking a file against its signature file, and making one: the publisher's side and the
// workstation's meet here.
#include <optional>
#include <string>
#include <string_view>

#include "base/ustring.h"
#include "platform/crypto.h"

// Why the file named fileName, whose SHA-256 is digest, is not signed with key by the text of
// its signature file (fileName + ".sig"); nothing when it is. The reason names the file wherever
// it helps, e.g. "plx.exe.sig is the signature of tkr.exe" or "the signature does not match".
// Raises platform::ECryptoKeyError when the key is not a point of the curve.
std::optional<UString> SignatureRefusal(std::string_view fileName, const platform::Sha256Digest& digest,
                                        std::string_view signatureFile, const platform::P256PublicKey& key);

// The text of the signature file for the file named fileName whose SHA-256 is digest. The
// signature is checked with the key's own public point before it is given out, so a key file
// whose two halves do not belong together raises platform::ECryptoKeyError instead of signing.
std::string SignatureFileFor(std::string_view fileName, const platform::Sha256Digest& digest,
                             const platform::P256PrivateKey& key);

// The SHA-256 of some bytes held whole.
platform::Sha256Digest DigestOf(std::string_view bytes);
