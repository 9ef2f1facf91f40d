#include "signing/signature_check.h"

#include "base/strutils.h"
#include "signing/signature_file.h"

platform::Sha256Digest DigestOf(std::string_view bytes) {
    platform::Sha256 sha;
    sha.Update(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return sha.Finish();
}

std::optional<UString> SignatureRefusal(std::string_view fileName, const platform::Sha256Digest& digest,
                                        std::string_view signatureFile, const platform::P256PublicKey& key) {
    const UString sigName = FromUtf8(fileName) + u".sig";
    SignatureFile parsed;
    try {
        parsed = ParseSignatureFile(signatureFile);
    } catch (const EMalformedSignature& e) {
        return sigName + u" is malformed: " + e.Message();
    }
    if (parsed.fileName != fileName) return sigName + u" is the signature of " + FromUtf8(parsed.fileName);
    if (parsed.digest != digest) return u"its SHA-256 is not the one " + sigName + u" was made for";
    if (!platform::VerifyP256(key, DigestOf(SignedLines(parsed.fileName, parsed.digest)), parsed.signature))
        return UString(u"the signature does not match");
    return std::nullopt;
}

std::string SignatureFileFor(std::string_view fileName, const platform::Sha256Digest& digest,
                             const platform::P256PrivateKey& key) {
    if (!IsSignableName(fileName))
        throw EMalformedSignature(u"\"" + FromUtf8(fileName) + u"\" cannot be named in a signature file, whose names are "
                                  u"1 to 255 characters of printable ASCII without blanks or slashes");
    SignatureFile file{std::string(fileName), digest, {}};
    const platform::Sha256Digest signedDigest = DigestOf(SignedLines(fileName, digest));
    file.signature = platform::SignP256(key, signedDigest);
    if (!platform::VerifyP256(key.publicKey, signedDigest, file.signature))
        throw platform::ECryptoKeyError(u"The private key does not belong to the public point stored with it.");
    return SignatureFileText(file);
}
