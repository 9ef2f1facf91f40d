#include "PublisherSignature.h"

#include <string>
#include <variant>

#include "base/strutils.h"
#include "network/memory_stream.h"
#include "network/net_exceptions.h"
#include "platform/crypto.h"
#include "signing/signature_check.h"
#include "signing/signature_file.h"
#include "vorlConst.h"

namespace {

// A signature file longer than any real one is refused as it arrives: a server cannot make the
// program hold a large body for it.
class SignatureBuffer : public TMemoryStream {
public:
    class ETooLong : public Exception {
    public:
        ETooLong() : Exception(u"longer than a signature file") {}
    };

    // Both ways the stream can grow are checked, so neither presizing nor writing passes
    // kSignatureFileMost.
    void SetSize(std::int64_t size) override {
        Check(size);
        TMemoryStream::SetSize(size);
    }
    void Write(std::span<const std::byte> bytes) override {
        // The end position after the write is checked before any byte is stored. From position
        // 1000, a 100-byte write is checked as 1100.
        Check(Position() + static_cast<std::int64_t>(bytes.size()));
        TMemoryStream::Write(bytes);
    }
    bool BoundedByItself() const override { return true; }
    // The view points into the stream's own memory, so it is valid only while the buffer lives and
    // is unchanged. FetchSignatureFile copies it into a string.
    std::string_view Text() const {
        const auto bytes = Memory();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

private:
    static void Check(std::int64_t size) {
        // A size equal to the limit passes, and one byte more raises.
        if (size > static_cast<std::int64_t>(kSignatureFileMost)) throw ETooLong();
    }
};

[[noreturn]] void Refuse(UStringView file, UStringView reason) {
    throw EUnsignedDownload(UString(file) + u" is not signed by the publisher (" + UString(reason) +
                            u"); nothing was installed.");
}

[[noreturn]] void Unchecked(UStringView file, UStringView reason) {
    throw EUnsignedDownload(UString(file) + u" could not be checked against the publisher's signature (" +
                            UString(reason) + u"); nothing was installed.");
}

// A message of the network clients on one line: a socket error gives its number and its text on
// two.
UString OneLine(UString message) {
    // Each CR LF pair becomes one space: "A\r\nB" gives "A B".
    for (std::size_t at; (at = message.find(u"\r\n")) != UString::npos;) message.replace(at, 2, u" ");
    return message;
}

std::string FetchSignatureFile(TNetHTTP& http, UStringView file, UStringView sigName, SignatureBuffer& buffer) {
    try {
        http.Get(UpdateBaseUrl() + UString(sigName), buffer);
    } catch (const SignatureBuffer::ETooLong&) {
        Refuse(file, UString(sigName) + u" is malformed: it is longer than 1024 bytes");
    } catch (const ENetHTTPProtocolException& e) {
        // Status 404 or 410 means the server reports no such file, which counts as a refusal. Any
        // other status only means the file could not be checked.
        if (e.ErrorCode == 404 || e.ErrorCode == 410)
            Refuse(file, u"the update folder holds no " + UString(sigName) + u": " + e.Message());
        Unchecked(file, UString(sigName) + u" could not be fetched: " + OneLine(e.Message()));
    } catch (const Exception& e) {
        Unchecked(file, UString(sigName) + u" could not be fetched: " + OneLine(e.Message()));
    }
    return std::string(buffer.Text());
}

}  // namespace

SignatureFile CheckPublisherSignature(TNetHTTP& http, UStringView fileName, TDigestStream& download) {
    const UString sigName = UString(fileName) + u".sig";
    // The buffer lives in this frame, so the view FetchSignatureFile copies from stays valid.
    SignatureBuffer buffer;
    const std::string signatureFile = FetchSignatureFile(http, fileName, sigName, buffer);
    SignatureVerdict verdict;
    try {
        verdict = VerifySignatureFile(ToUtf8(fileName), download.Digest(), signatureFile, PublisherKey);
    } catch (const platform::ECryptoKeyError&) {
        Unchecked(fileName, u"the publisher key built into this program is not a usable P-256 key");
    } catch (const Exception& e) {
        // The temporary file that cannot be read back, the system's cryptography that fails.
        Unchecked(fileName, OneLine(e.Message()));
    }
    // The verdict holds either a refusal text or the verified SignatureFile. Each catch above
    // throws, so reaching here means the verdict is set.
    if (const auto* refusal = std::get_if<UString>(&verdict)) Refuse(fileName, *refusal);
    return std::get<SignatureFile>(std::move(verdict));
}
