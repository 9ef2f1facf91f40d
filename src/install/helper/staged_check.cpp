#include "install/helper/staged_check.h"

#include "install/install_check.h"
#include "signing/signature_check.h"
#include "vorlConst.h"

namespace {

// The signature file when it is the publisher's, for this file, whatever bytes it was made for.
std::optional<SignatureFile> PublishersSignature(UStringView file, std::string_view text) {
    SignatureFile parsed;
    try {
        parsed = ParseSignatureFile(text);
        if (std::holds_alternative<UString>(VerifySignatureFile(ToUtf8(file), parsed.digest, text, PublisherKey)))
            return std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;  // malformed, or a key the system refuses
    }
    return parsed;
}

}  // namespace

std::variant<SignatureFile, InstallOutcome> CheckStaged(UStringView file, std::string_view signatureFile,
                                                        const StagedFile& staged,
                                                        std::optional<UStringView> announcedVersion) {
    const auto signature = PublishersSignature(file, signatureFile);
    if (!signature) return InstallOutcome::NotSigned;
    if (signature->digest != staged.Digest()) return InstallOutcome::ChangedOnTheWay;
    if (const auto refused = InstallRefusalFor(file, *signature, announcedVersion, staged.Path())) return refused->outcome;
    return *signature;
}
