#pragma once
// Signature files for what the tests publish: made with the test key the test builds trust, or
// with a key they do not, by the same code the publisher's "vorlnet sign" runs.
#include <string>

enum class Signer {
    TestKey,    // keys/test_publisher_key.pem, whose public half the build has
    Untrusted,  // tests/fixtures/untrusted_key.pem, a P-256 key no build trusts
};

// The text of name + ".sig" for a file of that name holding bytes.
std::string SignatureFileOf(const std::string& name, const std::string& bytes, Signer signer = Signer::TestKey);
