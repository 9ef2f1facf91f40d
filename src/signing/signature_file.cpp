/*
 * Reads and writes the five-line signature file. ParseSignatureFile has LinesOf check the size,
 * the line ends and the line count before any line is looked at. It then gives each line to its
 * own parser, each built on After, and Required turns the first parser that fails into an
 * EMalformedSignature naming that line. Writing runs the other way: SignedLines builds the four
 * signed lines with VersionLine and LowerHex, and SignatureFileText adds the base64 signature line
 * in the layout the parser reads.
 */
#include "signing/signature_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ustring.h"
#include "network/net_base64.h"
#include "signing/issued_time.h"

namespace {

// Lowercase only, so DigestOf refuses "A" to "F". Searches stop at the 16th character, so the
// terminating NUL never counts as a digit.
constexpr char kHexDigits[] = "0123456789abcdef";
// The longest file name or build string a line may carry, in bytes.
constexpr std::size_t kLineMost = 255;

// The rest of line after "keyword ", when it begins so.
std::optional<std::string_view> After(std::string_view line, std::string_view keyword) {
    // A blank must follow the keyword right away, so "filex a" is refused. "file " yields an empty
    // rest, which NameOf, VersionOf, DigestOf and SignatureOf each refuse.
    if (line.size() <= keyword.size() || !line.starts_with(keyword) || line[keyword.size()] != ' ') return std::nullopt;
    return line.substr(keyword.size() + 1);
}

std::optional<std::string> NameOf(std::string_view line) {
    const auto name = After(line, "file");
    if (!name || !IsSignableName(*name)) return std::nullopt;
    return std::string(*name);
}

std::optional<std::string> VersionOf(std::string_view line) {
    // "version" alone is the line of a file without a build string. "version " with nothing after
    // it is refused, because IsSignableVersion rejects the empty rest.
    if (line == "version") return std::string();
    const auto version = After(line, "version");
    if (!version || !IsSignableVersion(*version)) return std::nullopt;
    return std::string(*version);
}

std::optional<std::string> IssuedOf(std::string_view line) {
    const auto issued = After(line, "issued");
    if (!issued || !IsIssuedTime(*issued)) return std::nullopt;
    return std::string(*issued);
}

std::optional<platform::Sha256Digest> DigestOf(std::string_view line) {
    const auto hex = After(line, "sha256");
    platform::Sha256Digest digest{};
    // Two digits per digest byte, so the 32 bytes of a SHA-256 need exactly 64.
    if (!hex || hex->size() != 2 * digest.size()) return std::nullopt;
    for (std::size_t i = 0; i < hex->size(); ++i) {
        const char* at = std::find(kHexDigits, kHexDigits + 16, (*hex)[i]);
        if (at == kHexDigits + 16) return std::nullopt;
        // The digest starts zeroed and each digit is ORed in: even positions fill the high nibble
        // and odd ones the low, e.g. "a7" gives 10 << 4 | 7 = 0xA7.
        digest[i / 2] |= std::byte(static_cast<unsigned>(at - kHexDigits) << (i % 2 == 0 ? 4 : 0));
    }
    return digest;
}

std::optional<platform::P256Signature> SignatureOf(std::string_view line) {
    const auto base64 = After(line, "signature");
    const auto bytes = base64 ? DecodeBase64(*base64) : std::nullopt;
    platform::P256Signature signature{};
    // Base64 that decodes to any length but the signature's is refused, as is a line without the
    // keyword.
    if (!bytes || bytes->size() != signature.size()) return std::nullopt;
    std::transform(bytes->begin(), bytes->end(), signature.begin(), [](char c) { return std::byte(c); });
    return signature;
}

// Unwraps a parser's result, raising EMalformedSignature with reason when that line did not parse.
template <typename T>
T Required(std::optional<T> value, const char16_t* reason) {
    if (!value) throw EMalformedSignature(reason);
    return std::move(*value);
}

// Files signed before the version and the time of signing were signed too: their publisher has
// to sign them again, which a reason of their own tells.
bool IsEarlierForm(const std::vector<std::string_view>& lines) {
    // Only the three keywords are checked, not what follows them, so any three-line file of that
    // shape gets the re-signing reason rather than a per-line one.
    return lines.size() == 3 && After(lines[0], "file") && After(lines[1], "sha256") && After(lines[2], "signature");
}

std::vector<std::string_view> LinesOf(std::string_view text) {
    if (text.size() > kSignatureFileMost) throw EMalformedSignature(u"it is longer than 1024 bytes");
    if (text.find('\r') != std::string_view::npos)
        throw EMalformedSignature(u"its lines end in CR LF, not in a line feed alone");
    std::vector<std::string_view> lines;
    // Each pass cuts off one line and its line feed. What remains afterwards follows the last line
    // feed, so "a\nb" leaves the lines {"a"} and the text "b", which is refused below.
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
        lines.push_back(text.substr(0, end));
    // Tested before the five-line rule so that the earlier form gets its own reason.
    if (text.empty() && IsEarlierForm(lines))
        throw EMalformedSignature(u"it is in the earlier three-line form, without the version and time of signing "
                                  u"this program requires");
    // Also refuses a trailing empty line, since "...\n\n" splits into six lines.
    if (lines.size() != 5 || !text.empty()) throw EMalformedSignature(u"it is not five lines, each ended by a line feed");
    return lines;
}

}  // namespace

bool IsSignableName(std::string_view name) {
    return !name.empty() && name.size() <= kLineMost &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F && c != '/' && c != '\\'; });
}

// UTF-8 is valid exactly when it comes back unchanged from UTF-16: the decoder turns every
// malformed, overlong or surrogate sequence into U+FFFD, whose own encoding differs from it.
bool IsSignableVersion(std::string_view utf8) {
    // Bytes of multi-byte UTF-8 are all 0x80 or above, so they pass the control test. The round
    // trip then decides whether they are valid.
    return !utf8.empty() && utf8.size() <= kLineMost && utf8.front() != ' ' && utf8.back() != ' ' &&
           std::none_of(utf8.begin(), utf8.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }) &&
           ToUtf8(FromUtf8(utf8)) == utf8;
}

std::string LowerHex(std::span<const std::byte> bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::byte b : bytes) {
        // High nibble first, so the byte 0xA7 becomes "a7", the form DigestOf reads back.
        hex += kHexDigits[std::to_integer<unsigned>(b) >> 4];
        hex += kHexDigits[std::to_integer<unsigned>(b) & 0xF];
    }
    return hex;
}

std::string VersionLine(std::string_view version) {
    // An empty build string gives the bare keyword, which VersionOf maps back to an empty string.
    return version.empty() ? "version" : "version " + std::string(version);
}

std::string SignedLines(const SignatureFile& file) {
    // The fourth line keeps its line feed too, since the signature is made over it.
    return "file " + file.fileName + "\n" + VersionLine(file.version) + "\nissued " + file.issued + "\nsha256 " +
           LowerHex(file.digest) + "\n";
}

std::string SignatureFileText(const SignatureFile& file) {
    const auto* bytes = reinterpret_cast<const char*>(file.signature.data());
    return SignedLines(file) + "signature " + EncodeBase64(std::string_view(bytes, file.signature.size())) + "\n";
}

SignatureFile ParseSignatureFile(std::string_view text) {
    const std::vector<std::string_view> lines = LinesOf(text);
    SignatureFile file;
    file.fileName = Required(NameOf(lines[0]), u"line 1 is not \"file\", a blank and a file name");
    file.version = Required(VersionOf(lines[1]), u"line 2 is not \"version\" alone, nor \"version\", a blank and a build "
                                                 u"string of 1 to 255 bytes of UTF-8 without control characters or a "
                                                 u"blank at either end");
    file.issued = Required(IssuedOf(lines[2]), u"line 3 is not \"issued\", a blank and a real UTC date and time as "
                                               u"YYYY-MM-DDThh:mm:ssZ");
    file.digest =
        Required(DigestOf(lines[3]), u"line 4 is not \"sha256\", a blank and 64 lowercase hexadecimal digits");
    file.signature = Required(SignatureOf(lines[4]), u"line 5 is not \"signature\", a blank and the base64 of 64 bytes");
    return file;
}
