/*
 * Reads the publisher's P-256 keys from PEM text. PemBlocks splits the text into labelled blocks
 * and decodes their base64. OnlyBlock then picks the single block of the wanted labels, or
 * explains what the file holds instead, and the DER inside is walked with der::Reader. A public
 * key is a SubjectPublicKeyInfo whose algorithm CheckAlgorithm checks before PointOf takes the
 * point. A private key is either an ECPrivateKey read by EcPrivateKey directly or a PKCS #8
 * wrapper around one, and every refusal is an EKeyFile whose message says what to change.
 */
#include "signing/signing_keys.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/strutils.h"
#include "network/net_base64.h"
#include "signing/der_reader.h"

namespace {

// The content octets of the two object identifiers a P-256 key names: id-ecPublicKey
// (1.2.840.10045.2.1) and the curve prime256v1 (1.2.840.10045.3.1.7).
constexpr std::string_view kEcPublicKey("\x2A\x86\x48\xCE\x3D\x02\x01", 7);
constexpr std::string_view kPrime256v1("\x2A\x86\x48\xCE\x3D\x03\x01\x07", 8);

// One PEM block: the label from its begin line, and the DER its base64 lines decode to.
struct PemBlock {
    std::string label;
    std::string der;
};

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// Every "-----BEGIN X-----" ... "-----END X-----" block of the text, its base64 lines decoded.
std::vector<PemBlock> PemBlocks(std::string_view text) {
    std::vector<PemBlock> blocks;
    std::optional<PemBlock> open;
    std::string base64;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimLineEnd(text.substr(0, end));
        // The last line may lack a line feed; then the whole rest is consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!open) {
            // "-----BEGIN " is 11 bytes and the closing dashes 5, so "-----BEGIN PUBLIC KEY-----"
            // gives the label "PUBLIC KEY". More than 16 bytes keeps the label non-empty, and
            // lines outside a block are skipped.
            if (line.starts_with("-----BEGIN ") && line.ends_with("-----") && line.size() > 16)
                open = PemBlock{std::string(line.substr(11, line.size() - 16)), {}};
            continue;
        }
        // The end line must repeat the begin line's label exactly. The base64 lines gathered until
        // then are decoded as one.
        if (line == "-----END " + open->label + "-----") {
            const auto der = DecodeBase64(base64);
            if (!der) throw EKeyFile(u"The \"" + FromUtf8(open->label) + u"\" block is not base64.");
            open->der = *der;
            blocks.push_back(std::move(*open));
            open.reset();
            base64.clear();
        } else if (line.find(':') != std::string_view::npos) {
            // The headers of the encrypted form openssl wrote before PKCS #8 ("Proc-Type: 4,ENCRYPTED").
            throw EKeyFile(u"The private key is encrypted; give it unencrypted (openssl pkey -in KEY -out PLAIN.pem).");
        } else {
            base64 += line;
        }
    }
    if (open) throw EKeyFile(u"The \"" + FromUtf8(open->label) + u"\" block has no end line.");
    return blocks;
}

enum class Half { Public, Private };

// The one block of the labels wanted; otherwise why the file is not that key.
const PemBlock& OnlyBlock(const std::vector<PemBlock>& blocks, std::initializer_list<std::string_view> labels,
                          Half half) {
    const PemBlock* found = nullptr;
    for (const PemBlock& block : blocks) {
        if (std::find(labels.begin(), labels.end(), block.label) == labels.end()) continue;
        // A second block of a wanted label is refused, even one identical to the first.
        if (found) throw EKeyFile(u"The file holds more than one key.");
        found = &block;
    }
    if (found) return *found;
    // Reached only when no wanted block exists; the other blocks are searched for a clearer
    // reason. For a public key, any label containing "PRIVATE KEY", "ENCRYPTED PRIVATE KEY"
    // included, gets the private-key message first.
    for (const PemBlock& block : blocks) {
        if (half == Half::Public && block.label.find("PRIVATE KEY") != std::string::npos)
            throw EKeyFile(u"The file holds a private key; give its public half (openssl pkey -in KEY -pubout).");
        if (block.label == "ENCRYPTED PRIVATE KEY")
            throw EKeyFile(u"The private key is encrypted; give it unencrypted (openssl pkey -in KEY -out PLAIN.pem).");
        if (half == Half::Private && block.label == "PUBLIC KEY")
            throw EKeyFile(u"The file holds a public key; signing needs the private key.");
    }
    throw EKeyFile(half == Half::Public ? u"The file holds no PEM public key." : u"The file holds no PEM private key.");
}

[[noreturn]] void NotP256() { throw EKeyFile(u"The key is not a P-256 key (ECDSA on prime256v1)."); }

// The uncompressed point 04 X Y, the content of a BIT STRING with no unused bits.
platform::P256PublicKey PointOf(std::string_view bitString) {
    // 34 bytes are the unused-bits byte, the prefix 02 or 03 and the 32-byte X of a compressed
    // point.
    if (bitString.size() == 34 && bitString[0] == 0 && (bitString[1] == 2 || bitString[1] == 3))
        throw EKeyFile(u"The key's point is compressed; write it uncompressed, as openssl does by default.");
    // 66 bytes are the unused-bits byte 0, the prefix 04, and 32 bytes each of X and Y.
    if (bitString.size() != 66 || bitString[0] != 0 || bitString[1] != 4) NotP256();
    platform::P256PublicKey key{};
    // Skips the two leading bytes and copies the 64 bytes of X then Y.
    std::transform(bitString.begin() + 2, bitString.end(), key.begin(), [](char c) { return std::byte(c); });
    return key;
}

// AlgorithmIdentifier { id-ecPublicKey, prime256v1 }.
void CheckAlgorithm(der::Reader& outer) {
    // Takes the next SEQUENCE from outer and advances it, so the caller goes on with what follows
    // the algorithm.
    const auto algorithm = outer.Next(der::Sequence);
    if (!algorithm) throw EKeyFile(u"The key is malformed.");
    der::Reader reader(*algorithm);
    // A missing identifier also compares unequal, so it ends in NotP256 rather than "malformed".
    if (reader.Next(der::ObjectId) != kEcPublicKey) NotP256();
    if (reader.Next(der::ObjectId) != kPrime256v1 || !reader.AtEnd()) NotP256();
}

// The content of one element of tag that fills bytes whole. Trailing bytes or another tag give
// nothing.
std::optional<std::string_view> Only(std::string_view bytes, der::Tag tag) {
    der::Reader reader(bytes);
    const auto content = reader.Next(tag);
    return content && reader.AtEnd() ? content : std::nullopt;
}

// ECPrivateKey (SEC 1): version 1, the scalar of 32 bytes, [0] the curve, [1] the public point.
// Inside PKCS #8 the curve is named outside and may be left out here.
platform::P256PrivateKey EcPrivateKey(std::string_view der, bool curveNamedOutside) {
    const auto body = Only(der, der::Sequence);
    if (!body) throw EKeyFile(u"The key is malformed.");
    der::Reader reader(*body);
    // The version INTEGER must hold the single byte 1; otherwise the scalar is not read and the
    // key counts as malformed.
    const bool version1 = reader.Next(der::Integer) == std::string_view("\x01", 1);
    const auto scalar = version1 ? reader.Next(der::OctetString) : std::nullopt;
    if (!scalar) throw EKeyFile(u"The key is malformed.");
    if (scalar->size() != 32) NotP256();
    // The [0] curve is optional, but when present it must name prime256v1 and nothing else.
    if (reader.At(der::Context0)) {
        const auto curve = reader.Next(der::Context0);
        if (!curve || Only(*curve, der::ObjectId) != kPrime256v1) NotP256();
    } else if (!curveNamedOutside) {
        throw EKeyFile(u"The key does not name its curve.");
    }
    // The public point is taken from [1] rather than worked out from the scalar, so a key written
    // without [1] is refused.
    const auto publicPart = reader.At(der::Context1) ? reader.Next(der::Context1) : std::nullopt;
    if (!publicPart) throw EKeyFile(u"The key lacks its public point; write it with openssl, which keeps it.");
    const auto point = Only(*publicPart, der::BitString);
    if (!point || !reader.AtEnd()) throw EKeyFile(u"The key is malformed.");
    platform::P256PrivateKey key;
    key.publicKey = PointOf(*point);
    std::transform(scalar->begin(), scalar->end(), key.d.begin(), [](char c) { return std::byte(c); });
    return key;
}

}  // namespace

platform::P256PublicKey ReadPublicKey(std::string_view pem) {
    const std::vector<PemBlock> blocks = PemBlocks(pem);
    const PemBlock& block = OnlyBlock(blocks, {"PUBLIC KEY"}, Half::Public);
    const auto body = Only(block.der, der::Sequence);
    if (!body) throw EKeyFile(u"The key is malformed.");
    der::Reader reader(*body);
    CheckAlgorithm(reader);
    const auto point = reader.Next(der::BitString);
    if (!point || !reader.AtEnd()) throw EKeyFile(u"The key is malformed.");
    return PointOf(*point);
}

platform::P256PrivateKey ReadPrivateKey(std::string_view pem) {
    const std::vector<PemBlock> blocks = PemBlocks(pem);
    const PemBlock& block = OnlyBlock(blocks, {"PRIVATE KEY", "EC PRIVATE KEY"}, Half::Private);
    // A SEC 1 key has no outer layer naming the curve, so it must name the curve itself.
    if (block.label == "EC PRIVATE KEY") return EcPrivateKey(block.der, false);
    // PrivateKeyInfo: version 0, the algorithm, the ECPrivateKey in an OCTET STRING.
    const auto body = Only(block.der, der::Sequence);
    if (!body) throw EKeyFile(u"The key is malformed.");
    der::Reader reader(*body);
    // A PKCS #8 version is INTEGER 0, whose content is one zero byte.
    if (reader.Next(der::Integer) != std::string_view("\x00", 1)) throw EKeyFile(u"The key is malformed.");
    CheckAlgorithm(reader);
    const auto inner = reader.Next(der::OctetString);
    if (!inner || !reader.AtEnd()) throw EKeyFile(u"The key is malformed.");
    // The outer algorithm already named the curve, so the inner key may leave out [0].
    return EcPrivateKey(*inner, true);
}
