/*
 * Wraps the Windows CNG library for SHA-256 hashing and P-256 ECDSA signing and checking. Provider
 * and Key own CNG handles and throw on failure, so a handle that did not open never reaches a
 * call; Blob packs raw key bytes in the layout the import expects. Each verify or sign opens its
 * own provider and imports its key, while Sha256 keeps one provider and hash object across Update
 * calls until Finish.
 */
#include "platform/crypto.h"

#include "platform/win32/windows_api.h"

#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>


namespace platform {

namespace {

constexpr NTSTATUS kSuccess = 0;
constexpr NTSTATUS kInvalidSignature = static_cast<NTSTATUS>(0xC000A000);

UString Status(NTSTATUS status) {
    UString text = u"status 0x";
    // Eight hex digits, highest first: 0x1234ABCD gives "status 0x1234ABCD".
    for (int shift = 28; shift >= 0; shift -= 4)
        text += u"0123456789ABCDEF"[(static_cast<std::uint32_t>(status) >> shift) & 0xF];
    return text;
}

class Provider {
public:
    explicit Provider(const wchar_t* algorithm) {
        const NTSTATUS status = ::BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, 0);
        // Throwing from the constructor means the destructor never runs on a handle that was not
        // opened.
        if (status != kSuccess) throw ECryptoError(u"The system's cryptography cannot be opened: " + Status(status));
    }
    ~Provider() { ::BCryptCloseAlgorithmProvider(handle_, 0); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class Key {
public:
    Key(const Provider& provider, const wchar_t* blobType, std::vector<UCHAR> blob) {
        const NTSTATUS status = ::BCryptImportKeyPair(provider.get(), nullptr, blobType, &handle_, blob.data(),
                                                      static_cast<ULONG>(blob.size()), 0);
        // The blob was taken by value and is zeroed whether or not the import worked, so private
        // key bytes do not stay in this copy.
        SecureZeroMemory(blob.data(), blob.size());
        if (status != kSuccess) throw ECryptoKeyError(u"The key is not a P-256 key: " + Status(status));
    }
    ~Key() { ::BCryptDestroyKey(handle_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    BCRYPT_KEY_HANDLE get() const { return handle_; }

private:
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// A BCRYPT_ECCKEY_BLOB header followed by the key's parts, each 32 bytes.
std::vector<UCHAR> Blob(ULONG magic, std::initializer_list<std::span<const std::byte>> parts) {
    // 32 is the length of each coordinate; the parts follow the header in the order given, so a
    // private blob holds the public key before d.
    const BCRYPT_ECCKEY_BLOB header{magic, 32};
    std::vector<UCHAR> blob(sizeof header);
    std::memcpy(blob.data(), &header, sizeof header);
    for (const auto part : parts) {
        const auto* bytes = reinterpret_cast<const UCHAR*>(part.data());
        blob.insert(blob.end(), bytes, bytes + part.size());
    }
    return blob;
}

// The const_cast is there because the API takes a non-const pointer; Finish writes through it into
// a digest that is not const.
auto* Bytes(const Sha256Digest& digest) { return reinterpret_cast<PUCHAR>(const_cast<std::byte*>(digest.data())); }

}  // namespace

struct Sha256::State {
    // Declared before hash: ~State destroys the hash in its body, before the provider member
    // closes, as the hash needs its provider open.
    Provider provider{BCRYPT_SHA256_ALGORITHM};
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State() {
        if (hash) ::BCryptDestroyHash(hash);
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    const NTSTATUS status = ::BCryptCreateHash(state_->provider.get(), &state_->hash, nullptr, 0, nullptr, 0, 0);
    if (status != kSuccess) throw ECryptoError(u"SHA-256 is not available: " + Status(status));
}

Sha256::~Sha256() = default;

// BCryptHashData takes a ULONG length: a piece is handed over in parts that fit.
void Sha256::Update(std::span<const std::byte> piece) {
    // 1 GiB fits a ULONG; a 3 GiB piece goes over in three calls.
    constexpr std::size_t kMost = 1u << 30;
    while (!piece.empty()) {
        const std::size_t n = std::min(piece.size(), kMost);
        auto* bytes = reinterpret_cast<PUCHAR>(const_cast<std::byte*>(piece.data()));
        const NTSTATUS status = ::BCryptHashData(state_->hash, bytes, static_cast<ULONG>(n), 0);
        if (status != kSuccess) throw ECryptoError(u"SHA-256 failed: " + Status(status));
        piece = piece.subspan(n);
    }
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    const NTSTATUS status = ::BCryptFinishHash(state_->hash, Bytes(digest), static_cast<ULONG>(digest.size()), 0);
    if (status != kSuccess) throw ECryptoError(u"SHA-256 failed: " + Status(status));
    return digest;
}

bool VerifyP256(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature) {
    const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
    const Key imported(provider, BCRYPT_ECCPUBLIC_BLOB, Blob(BCRYPT_ECDSA_PUBLIC_P256_MAGIC, {key}));
    const NTSTATUS status =
        ::BCryptVerifySignature(imported.get(), nullptr, Bytes(digest), static_cast<ULONG>(digest.size()),
                                reinterpret_cast<PUCHAR>(const_cast<std::byte*>(signature.data())),
                                static_cast<ULONG>(signature.size()), 0);
    if (status == kSuccess) return true;
    // Only a bad signature answers false; any other status throws, so a system failure is never
    // read as a mismatch.
    if (status == kInvalidSignature) return false;
    throw ECryptoError(u"The signature cannot be checked: " + Status(status));
}

P256Signature SignP256(const P256PrivateKey& key, const Sha256Digest& digest) {
    const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
    const Key imported(provider, BCRYPT_ECCPRIVATE_BLOB, Blob(BCRYPT_ECDSA_PRIVATE_P256_MAGIC, {key.publicKey, key.d}));
    P256Signature signature{};
    ULONG written = 0;
    const NTSTATUS status =
        ::BCryptSignHash(imported.get(), nullptr, Bytes(digest), static_cast<ULONG>(digest.size()),
                         reinterpret_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()), &written, 0);
    // Anything but a full-length signature is refused, so a partly written one is never returned.
    if (status != kSuccess || written != signature.size())
        throw ECryptoKeyError(u"The key cannot sign: " + Status(status));
    return signature;
}

}  // namespace platform
