// Any text as a signature file and as a key file: the readers refuse it or read it, never more;
// a signature file that is read is the one text that writes it back, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "signing/signature_file.h"
#include "signing/signing_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (SignatureFileText(ParseSignatureFile(text)) != text) std::abort();
    } catch (const EMalformedSignature&) {
    }
    try {
        static_cast<void>(ReadPublicKey(text));
    } catch (const EKeyFile&) {
    }
    try {
        static_cast<void>(ReadPrivateKey(text));
    } catch (const EKeyFile&) {
    }
    return 0;
}
