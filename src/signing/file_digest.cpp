#include "signing/file_digest.h"

#include <memory>

#include "platform/file_reader.h"

platform::Sha256Digest DigestOfFile(UStringView path) {
    constexpr std::size_t kPiece = 1 << 20;
    platform::FileReader reader(path);
    platform::Sha256 sha;
    const auto piece = std::make_unique<std::byte[]>(kPiece);
    for (std::size_t n; (n = reader.Read(std::span(piece.get(), kPiece))) > 0;) sha.Update(std::span(piece.get(), n));
    return sha.Finish();
}
