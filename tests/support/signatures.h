#pragma once
// Signature files for what the tests publish: made with the test key the test builds trust, or
// with a key they do not, by the same code the publisher's "vorlnet sign" runs.
#include <optional>
#include <string>

enum class Signer {
    TestKey,    // keys/test_publisher_key.pem, whose public half the build has
    Untrusted,  // tests/fixtures/untrusted_key.pem, a P-256 key no build trusts
};

// What a signature file says of its file, where a test says otherwise than vorlnet sign would.
struct SignedAs {
    std::optional<std::string> version;  // UTF-8; the file's own build string when not given
    std::optional<std::string> issued;   // YYYY-MM-DDThh:mm:ssZ; now when not given
};

// The text of name + ".sig" for a file of that name holding bytes. As vorlnet sign writes it, its
// version is the build string the bytes carry (read from a file of them) and its time of signing
// is now, unless as says otherwise.
std::string SignatureFileOf(const std::string& name, const std::string& bytes, Signer signer = Signer::TestKey,
                            const SignedAs& as = {});
