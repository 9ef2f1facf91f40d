#include "signing/file_digest.h"

#include <vector>

#include "network/digest_worker.h"
#include "platform/file_reader.h"

// The file is read on this thread while a worker digests what was read before, so the read and
// the digest take the time of the slower of the two.
platform::Sha256Digest DigestOfFile(UStringView path) {
    constexpr std::size_t kPiece = 1 << 20;
    platform::FileReader reader(path);
    TDigestWorker digest(kPiece);
    std::vector<std::byte> piece(kPiece);
    for (std::size_t n; (n = reader.Read(piece)) > 0;) piece = digest.Take(std::move(piece), n);
    return digest.Finish();
}
