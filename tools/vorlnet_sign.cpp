// vorlnet sign KEY.pem FILE...
// vorlnet verify FILE [--key PUBLIC.pem]
//
// sign writes FILE.sig beside each FILE, with the private key in KEY.pem (unencrypted PEM, as
// openssl writes it), naming the file's build as the updater reads it and the time of signing;
// nothing is written unless every FILE can be signed. verify reads FILE and FILE.sig and says
// whether the signature verifies with the publisher key built into the updater, or with the public
// key in PUBLIC.pem, and if not why: the same check, in the same words, as the updater makes before
// it keeps a download.
#include "vorlnet_sign.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "base/exception.h"
#include "base/strutils.h"
#include "base/utc_time.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "signing/file_digest.h"
#include "signing/issued_time.h"
#include "signing/signature_check.h"
#include "signing/signed_version.h"
#include "signing/signing_keys.h"
#include "vorlConst.h"
#include "vorlnet_terminal.h"

namespace {

constexpr const char* kUsage = "usage: vorlnet sign KEY.pem FILE...\n       vorlnet verify FILE [--key PUBLIC.pem]\n";

std::string ReadText(const std::string& path) {
    const std::vector<std::byte> bytes = platform::ReadFileBytes(FromUtf8(path));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The file's name without its folder, as the update folder serves it.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A key file's fault, said with the file's name.
template <typename Key>
Key ReadKey(const std::string& path, Key (*read)(std::string_view)) {
    try {
        return read(ReadText(path));
    } catch (const EKeyFile& e) {
        throw EKeyFile(FromUtf8(path) + u": " + e.Message());
    }
}

// A file that vorlnet will not sign.
class ENotSigned : public Exception {
public:
    using Exception::Exception;
};

std::string VersionOf(const std::string& path) {
    try {
        return SignedVersionOf(FromUtf8(path));
    } catch (const EMalformedSignature& e) {
        throw ENotSigned(FromUtf8(path) + u" cannot be signed: " + e.Message());
    }
}

// A signature is never replaced by one that says it was made earlier: with the clock set back,
// the newer one would look older than it is. A FILE.sig this vorlnet cannot read is replaced.
void RefuseGoingBack(const std::string& path, const std::string& issued) {
    const std::string sigPath = path + ".sig";
    if (!platform::FileExists(FromUtf8(sigPath))) return;
    std::string before;
    try {
        before = ParseSignatureFile(ReadText(sigPath)).issued;
    } catch (const EMalformedSignature&) {
        return;
    }
    if (IssuedBefore(issued, before))
        throw ENotSigned(FromUtf8(sigPath) + u" was issued at " + FromUtf8(before) + u", later than now (" +
                         FromUtf8(issued) + u"): is the clock set back? A signature is not replaced by an older one.");
}

std::string SignatureText(const platform::P256PrivateKey& key, const std::string& path, const std::string& issued) {
    RefuseGoingBack(path, issued);
    const std::string version = VersionOf(path);
    return SignatureFileFor(NameOf(path), version, issued, DigestOfFile(FromUtf8(path)), key);
}

void Write(const std::string& path, const std::string& text) {
    platform::WriteFileBytes(FromUtf8(path + ".sig"), std::as_bytes(std::span(text.data(), text.size())));
    std::printf("%s.sig written\n", path.c_str());
}

}  // namespace

int RunSign(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return ReportingFailures([&] {
        const platform::P256PrivateKey key = ReadKey<platform::P256PrivateKey>(argv[2], ReadPrivateKey);
        const std::string issued = Iso8601Utc(UnixTimeNow());
        std::vector<std::string> texts;
        for (int i = 3; i < argc; ++i) texts.push_back(SignatureText(key, argv[i], issued));
        for (int i = 3; i < argc; ++i) Write(argv[i], texts[i - 3]);
        return 0;
    });
}

int RunVerify(int argc, char** argv) {
    const bool keyGiven = argc == 5 && std::string(argv[3]) == "--key";
    if (argc != 3 && !keyGiven) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = argv[2];
    const std::string name = NameOf(path);
    const std::string signer = keyGiven ? "the key in " + std::string(argv[4]) : "the publisher";
    return ReportingFailures([&] {
        try {
            const platform::P256PublicKey key =
                keyGiven ? ReadKey<platform::P256PublicKey>(argv[4], ReadPublicKey) : PublisherKey;
            const platform::Sha256Digest digest = DigestOfFile(FromUtf8(path));
            if (!platform::FileExists(FromUtf8(path + ".sig"))) {
                std::fprintf(stderr, "%s is not signed by %s (there is no %s.sig beside it)\n", name.c_str(), signer.c_str(),
                             name.c_str());
                return 1;
            }
            const SignatureVerdict verdict = VerifySignatureFile(name, digest, ReadText(path + ".sig"), key);
            if (const auto* refusal = std::get_if<UString>(&verdict)) {
                std::fprintf(stderr, "%s is not signed by %s (%s)\n", name.c_str(), signer.c_str(), ToUtf8(*refusal).c_str());
                return 1;
            }
            const SignatureFile& signature = std::get<SignatureFile>(verdict);
            std::printf("%s is signed by %s\n%s\nissued %s\n", name.c_str(), signer.c_str(),
                        TerminalText(FromUtf8(VersionLine(signature.version))).c_str(), signature.issued.c_str());
            return 0;
        } catch (const platform::ECryptoKeyError&) {
            std::fprintf(stderr, "%s could not be checked: %s is not a usable P-256 key\n", name.c_str(),
                         keyGiven ? argv[4] : "the publisher key built into vorlnet");
            return 1;
        }
    });
}
