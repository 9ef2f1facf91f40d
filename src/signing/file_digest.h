#pragma once
// The SHA-256 of a file of any size, read once from start to end in pieces.
#include "base/ustring.h"
#include "platform/crypto.h"

// Raises EFOpenError or EStreamError with the system's text when the file cannot be read.
platform::Sha256Digest DigestOfFile(UStringView path);
