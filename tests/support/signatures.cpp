#include "support/signatures.h"

#include <filesystem>

#include "signing/signature_check.h"
#include "signing/signing_keys.h"
#include "support/temp_prefix.h"

std::string SignatureFileOf(const std::string& name, const std::string& bytes, Signer signer) {
    const std::filesystem::path key = signer == Signer::TestKey ? VORL_TEST_SIGNING_KEY : VORL_UNTRUSTED_KEY;
    return SignatureFileFor(name, DigestOf(bytes), ReadPrivateKey(ReadWholeFile(key)));
}
