#pragma once
// SHA-256 digests and ECDSA P-256 signatures from the system's own cryptography, shaped like CNG
// (bcrypt.dll): CNG itself on Windows, OpenSSL's libcrypto here.
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "base/exception.h"

namespace platform {

using Sha256Digest = std::array<std::byte, 32>;
// A point of the curve P-256 as X then Y, 32 bytes each, big-endian: the body of a
// BCRYPT_ECCPUBLIC_BLOB.
using P256PublicKey = std::array<std::byte, 64>;
// r then s, 32 bytes each, big-endian, as BCryptSignHash writes an ECDSA signature.
using P256Signature = std::array<std::byte, 64>;
// The body of a BCRYPT_ECCPRIVATE_BLOB: the public point and the private scalar d.
struct P256PrivateKey {
    P256PublicKey publicKey{};
    std::array<std::byte, 32> d{};
};

// A key the system will not take: a public point that is not on the curve, a private scalar out
// of range. The message says which.
class ECryptoKeyError : public Exception {
public:
    using Exception::Exception;
};

// The system's cryptography failed in a way no input explains (a provider that cannot be opened).
class ECryptoError : public Exception {
public:
    using Exception::Exception;
};

// BCryptCreateHash with the SHA-256 provider, BCryptHashData for each piece, BCryptFinishHash.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const std::byte> piece);
    // The digest of every piece given so far. Only once: the object is spent afterwards.
    Sha256Digest Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// BCryptImportKeyPair of the public key, BCryptVerifySignature over digest: true when signature is
// the key's over that digest, false for any other signature (r or s zero or out of range
// included). Raises ECryptoKeyError for a point that is not on the curve, where the system looks
// (libcrypto and Windows do; wine's CNG takes some such points, and then nothing verifies with them).
bool VerifyP256(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature);

// BCryptImportKeyPair of the private key, BCryptSignHash over digest. Raises ECryptoKeyError for
// a key the system refuses. The scalar is not checked against the public point: a caller that
// cares verifies the signature with the public point afterwards.
P256Signature SignP256(const P256PrivateKey& key, const Sha256Digest& digest);

}  // namespace platform
