/*
 * Makes the text of a signature file for given bytes with SignatureFileFor, signing their digest
 * with the private key that Signer picks. The version and time come from SignedAs where it gives
 * them, or else from the bytes and the clock.
 */
#include "support/signatures.h"

#include <filesystem>

#include "base/utc_time.h"
#include "peers/peer_folder.h"
#include "signing/signature_check.h"
#include "signing/signed_version.h"
#include "signing/signing_keys.h"
#include "support/temp_prefix.h"

namespace {

// The program reads a build string from a file only.
std::string VersionOfBytes(const std::string& bytes) {
    const PeerFolder folder("signed-bytes");
    const std::filesystem::path file = folder.path() / "signed.bin";
    // SignedVersionOf reads from a path, so the bytes are first written to a file in a folder of
    // their own.
    WriteWholeFile(file, bytes);
    return SignedVersionOf(FromUtf8(file.string()));
}

}  // namespace

std::string SignatureFileOf(const std::string& name, const std::string& bytes, Signer signer, const SignedAs& as) {
    const std::filesystem::path key = signer == Signer::TestKey ? VORL_TEST_SIGNING_KEY : VORL_UNTRUSTED_KEY;
    const std::string version = as.version ? *as.version : VersionOfBytes(bytes);
    const std::string issued = as.issued ? *as.issued : Iso8601Utc(UnixTimeNow());
    return SignatureFileFor(name, version, issued, DigestOf(bytes), ReadPrivateKey(ReadWholeFile(key)));
}
