#include "signing/signature_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "network/net_base64.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::optional<platform::Sha256Digest> DigestOf(std::string_view hex) {
    platform::Sha256Digest digest{};
    if (hex.size() != 2 * digest.size()) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const char* at = std::find(kHexDigits, kHexDigits + 16, hex[i]);
        if (at == kHexDigits + 16) return std::nullopt;
        digest[i / 2] |= std::byte(static_cast<unsigned>(at - kHexDigits) << (i % 2 == 0 ? 4 : 0));
    }
    return digest;
}

std::optional<platform::P256Signature> SignatureOf(std::string_view base64) {
    const auto bytes = DecodeBase64(base64);
    platform::P256Signature signature{};
    if (!bytes || bytes->size() != signature.size()) return std::nullopt;
    std::transform(bytes->begin(), bytes->end(), signature.begin(), [](char c) { return std::byte(c); });
    return signature;
}

// The rest of line after "keyword ", when it begins so.
std::optional<std::string_view> After(std::string_view line, std::string_view keyword) {
    if (line.size() <= keyword.size() || !line.starts_with(keyword) || line[keyword.size()] != ' ') return std::nullopt;
    return line.substr(keyword.size() + 1);
}

}  // namespace

bool IsSignableName(std::string_view name) {
    return !name.empty() && name.size() <= 255 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F && c != '/' && c != '\\'; });
}

std::string LowerHex(std::span<const std::byte> bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::byte b : bytes) {
        hex += kHexDigits[std::to_integer<unsigned>(b) >> 4];
        hex += kHexDigits[std::to_integer<unsigned>(b) & 0xF];
    }
    return hex;
}

std::string SignedLines(std::string_view fileName, const platform::Sha256Digest& digest) {
    return "file " + std::string(fileName) + "\nsha256 " + LowerHex(digest) + "\n";
}

std::string SignatureFileText(const SignatureFile& file) {
    const auto* bytes = reinterpret_cast<const char*>(file.signature.data());
    return SignedLines(file.fileName, file.digest) + "signature " +
           EncodeBase64(std::string_view(bytes, file.signature.size())) + "\n";
}

SignatureFile ParseSignatureFile(std::string_view text) {
    if (text.size() > kSignatureFileMost) throw EMalformedSignature(u"it is longer than 1024 bytes");
    if (text.find('\r') != std::string_view::npos)
        throw EMalformedSignature(u"its lines end in CR LF, not in a line feed alone");
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
        lines.push_back(text.substr(0, end));
    if (lines.size() != 3 || !text.empty())
        throw EMalformedSignature(u"it is not three lines, each ended by a line feed");

    SignatureFile file;
    const auto name = After(lines[0], "file");
    if (!name || !IsSignableName(*name)) throw EMalformedSignature(u"line 1 is not \"file\", a blank and a file name");
    file.fileName = std::string(*name);
    const auto hex = After(lines[1], "sha256");
    const auto digest = hex ? DigestOf(*hex) : std::nullopt;
    if (!digest)
        throw EMalformedSignature(u"line 2 is not \"sha256\", a blank and 64 lowercase hexadecimal digits");
    file.digest = *digest;
    const auto base64 = After(lines[2], "signature");
    const auto signature = base64 ? SignatureOf(*base64) : std::nullopt;
    if (!signature)
        throw EMalformedSignature(u"line 3 is not \"signature\", a blank and the base64 of 64 bytes");
    file.signature = *signature;
    return file;
}
