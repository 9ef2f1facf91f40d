/*
 * Checks and makes signature files. VerifySignatureFile parses the text, then refuses it when it
 * names another file, was made for another SHA-256, or its signature does not verify over the
 * signed lines, and otherwise returns the parsed file; SignatureRefusal keeps only a refusal's
 * text. SignatureFileFor goes the other way: it checks the fields, signs the signed lines and
 * verifies that signature with the key's public point before it writes the text.
 */
#include "signing/signature_check.h"

#include "base/strutils.h"
#include "signing/issued_time.h"

namespace {

// What SignatureFileFor is asked to write, checked as the reader will read it.
void CheckSignable(const SignatureFile& file) {
    if (!IsSignableName(file.fileName))
        throw EMalformedSignature(u"\"" + FromUtf8(file.fileName) + u"\" cannot be named in a signature file, whose "
                                  u"names are 1 to 255 characters of printable ASCII without blanks or slashes");
    // An empty version is allowed and skips the check; a non-empty one must pass it.
    if (!file.version.empty() && !IsSignableVersion(file.version))
        throw EMalformedSignature(u"\"" + FromUtf8(file.version) + u"\" cannot be a signature file's version, which is "
                                  u"1 to 255 bytes of UTF-8 without control characters or a blank at either end");
    if (!IsIssuedTime(file.issued))
        throw EMalformedSignature(u"\"" + FromUtf8(file.issued) + u"\" is not a time of signing, which is a real UTC "
                                  u"date and time as YYYY-MM-DDThh:mm:ssZ");
}

}  // namespace

platform::Sha256Digest DigestOf(std::string_view bytes) {
    platform::Sha256 sha;
    sha.Update(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return sha.Finish();
}

SignatureVerdict VerifySignatureFile(std::string_view fileName, const platform::Sha256Digest& digest,
                                     std::string_view signatureFile, const platform::P256PublicKey& key) {
    const UString sigName = FromUtf8(fileName) + u".sig";
    SignatureFile parsed;
    try {
        parsed = ParseSignatureFile(signatureFile);
    } catch (const EMalformedSignature& e) {
        // A parse failure is not passed on as an exception: it becomes a refusal naming the .sig
        // file, with the parser's message.
        return sigName + u" is malformed: " + e.Message();
    }
    // The checks run in this order, so a file signed for another name is reported as such even
    // when its digest differs too.
    if (parsed.fileName != fileName) return sigName + u" is the signature of " + FromUtf8(parsed.fileName);
    if (parsed.digest != digest) return u"its SHA-256 is not the one " + sigName + u" was made for";
    // The signature is checked over the SHA-256 of the signed lines, not over the file's digest
    // itself.
    if (!platform::VerifyP256(key, DigestOf(SignedLines(parsed)), parsed.signature))
        return UString(u"the signature does not match");
    return parsed;
}

std::optional<UString> SignatureRefusal(std::string_view fileName, const platform::Sha256Digest& digest,
                                        std::string_view signatureFile, const platform::P256PublicKey& key) {
    const SignatureVerdict verdict = VerifySignatureFile(fileName, digest, signatureFile, key);
    // A verdict holding the parsed file means the file was accepted, and gives nothing.
    if (const auto* refusal = std::get_if<UString>(&verdict)) return *refusal;
    return std::nullopt;
}

std::string SignatureFileFor(std::string_view fileName, std::string_view version, std::string_view issued,
                             const platform::Sha256Digest& digest, const platform::P256PrivateKey& key) {
    SignatureFile file{std::string(fileName), std::string(version), std::string(issued), digest, {}};
    CheckSignable(file);
    const platform::Sha256Digest signedDigest = DigestOf(SignedLines(file));
    file.signature = platform::SignP256(key, signedDigest);
    if (!platform::VerifyP256(key.publicKey, signedDigest, file.signature))
        throw platform::ECryptoKeyError(u"The private key does not belong to the public point stored with it.");
    return SignatureFileText(file);
}
