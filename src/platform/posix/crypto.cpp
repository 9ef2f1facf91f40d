#include "platform/crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <string>
#include <vector>

#include "base/strutils.h"

namespace platform {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using Pkey = Owned<EVP_PKEY, EVP_PKEY_free>;
using PkeyContext = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using Bignum = Owned<BIGNUM, BN_clear_free>;
using EcdsaSig = Owned<ECDSA_SIG, ECDSA_SIG_free>;
using ParamBuilder = Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>;
using Params = Owned<OSSL_PARAM, OSSL_PARAM_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;

const unsigned char* Bytes(std::span<const std::byte> bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The library's own words for its last failure, and its queue left empty for the next call.
UString LibraryError() {
    const unsigned long code = ERR_peek_last_error();
    char text[256] = {};
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return FromUtf8(text);
}

std::vector<unsigned char> UncompressedPoint(const P256PublicKey& key) {
    std::vector<unsigned char> point{POINT_CONVERSION_UNCOMPRESSED};
    point.insert(point.end(), Bytes(key), Bytes(key) + key.size());
    return point;
}

// EVP_PKEY_fromdata reads the point with EC_POINT_oct2point, which refuses a point off the curve.
Pkey ImportKey(const P256PublicKey& publicKey, const std::array<std::byte, 32>* d) {
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    const std::vector<unsigned char> point = UncompressedPoint(publicKey);
    Bignum scalar(d ? BN_bin2bn(Bytes(*d), static_cast<int>(d->size()), nullptr) : nullptr);
    if (!builder || (d && !scalar) ||
        !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1, 0) ||
        !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) ||
        (d && !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar.get())))
        throw ECryptoError(u"The key cannot be prepared: " + LibraryError());
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    PkeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0)
        throw ECryptoError(u"The key cannot be prepared: " + LibraryError());
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(context.get(), &key, d ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        throw ECryptoKeyError(u"The key is not a P-256 key: " + LibraryError());
    return Pkey(key);
}

PkeyContext KeyContext(const Pkey& key) {
    PkeyContext context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!context) throw ECryptoError(u"The key cannot be used: " + LibraryError());
    return context;
}

// The library speaks DER for ECDSA signatures; the system's form is r‖s.
std::vector<unsigned char> DerSignature(const P256Signature& signature) {
    const std::span<const std::byte> bytes(signature);
    Bignum r(BN_bin2bn(Bytes(bytes.first(32)), 32, nullptr));
    Bignum s(BN_bin2bn(Bytes(bytes.last(32)), 32, nullptr));
    EcdsaSig sig(ECDSA_SIG_new());
    if (!r || !s || !sig || !ECDSA_SIG_set0(sig.get(), r.get(), s.get()))
        throw ECryptoError(u"The signature cannot be prepared: " + LibraryError());
    r.release();  // the signature owns them now
    s.release();
    unsigned char* der = nullptr;
    const int length = i2d_ECDSA_SIG(sig.get(), &der);
    if (length <= 0) throw ECryptoError(u"The signature cannot be prepared: " + LibraryError());
    std::vector<unsigned char> out(der, der + length);
    OPENSSL_free(der);
    return out;
}

P256Signature RawSignature(const std::vector<unsigned char>& der) {
    const unsigned char* cursor = der.data();
    EcdsaSig sig(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der.size())));
    P256Signature out{};
    auto* raw = reinterpret_cast<unsigned char*>(out.data());
    if (!sig || BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), raw, 32) != 32 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), raw + 32, 32) != 32)
        throw ECryptoError(u"The signature cannot be read: " + LibraryError());
    return out;
}

}  // namespace

struct Sha256::State {
    DigestContext context{EVP_MD_CTX_new()};
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    if (!state_->context || EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr) != 1)
        throw ECryptoError(u"SHA-256 is not available: " + LibraryError());
}

Sha256::~Sha256() = default;

void Sha256::Update(std::span<const std::byte> piece) {
    if (EVP_DigestUpdate(state_->context.get(), piece.data(), piece.size()) != 1)
        throw ECryptoError(u"SHA-256 failed: " + LibraryError());
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1 ||
        length != digest.size())
        throw ECryptoError(u"SHA-256 failed: " + LibraryError());
    return digest;
}

bool VerifyP256(const P256PublicKey& key, const Sha256Digest& digest, const P256Signature& signature) {
    const Pkey pkey = ImportKey(key, nullptr);
    const PkeyContext context = KeyContext(pkey);
    if (EVP_PKEY_verify_init(context.get()) <= 0) throw ECryptoError(u"The key cannot verify: " + LibraryError());
    const std::vector<unsigned char> der = DerSignature(signature);
    // 0 for a signature that does not match, below 0 for one the library cannot even read (r or
    // s out of range): neither is the key's.
    const int result = EVP_PKEY_verify(context.get(), der.data(), der.size(), Bytes(digest), digest.size());
    ERR_clear_error();
    return result == 1;
}

P256Signature SignP256(const P256PrivateKey& key, const Sha256Digest& digest) {
    const Pkey pkey = ImportKey(key.publicKey, &key.d);
    const PkeyContext context = KeyContext(pkey);
    std::size_t length = 0;
    if (EVP_PKEY_sign_init(context.get()) <= 0 ||
        EVP_PKEY_sign(context.get(), nullptr, &length, Bytes(digest), digest.size()) <= 0)
        throw ECryptoKeyError(u"The key cannot sign: " + LibraryError());
    std::vector<unsigned char> der(length);
    if (EVP_PKEY_sign(context.get(), der.data(), &length, Bytes(digest), digest.size()) <= 0)
        throw ECryptoKeyError(u"The key cannot sign: " + LibraryError());
    der.resize(length);
    return RawSignature(der);
}

}  // namespace platform
