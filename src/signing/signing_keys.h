#pragma once
// The publisher's P-256 keys in the files the openssl command writes: PEM text around the DER of
// the key, read strictly.
#include <string_view>

#include "base/exception.h"
#include "platform/crypto.h"

// A key file that is not what is asked for. The message says what is wrong with it.
class EKeyFile : public Exception {
public:
    using Exception::Exception;
};

// A "PUBLIC KEY" block (SubjectPublicKeyInfo) of an elliptic-curve key on P-256, its point
// uncompressed, as "openssl pkey -pubout" writes it.
platform::P256PublicKey ReadPublicKey(std::string_view pem);

// An unencrypted "PRIVATE KEY" block (PKCS #8) or "EC PRIVATE KEY" block (SEC 1) of a P-256 key
// that carries its public point, as "openssl genpkey" and "openssl ecparam -genkey" write them.
platform::P256PrivateKey ReadPrivateKey(std::string_view pem);
