/*
 * Copies a handed file to its staging path in pieces of 1 MiB, passing each written piece to a
 * digest worker. The copy is deleted on destruction unless MoveOver has taken it away.
 */
#include "install/helper/staged_file.h"

#include <algorithm>

#include "install/install_wire.h"
#include "network/digest_worker.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kPiece = 1 << 20;

// Fills piece as far as the file goes; fewer bytes only at its end.
std::size_t ReadPiece(platform::HandedFile& file, std::span<std::byte> piece) {
    std::size_t filled = 0;
    // Read may return fewer bytes than asked, so the loop repeats until the piece is full or Read
    // returns 0.
    for (std::size_t got; filled < piece.size() && (got = file.Read(piece.subspan(filled))) > 0;) filled += got;
    return filled;
}

}  // namespace

StagedFile::StagedFile(UString path, platform::HandedFile& handed) : path_(std::move(path)) {
    TDigestWorker digest(kPiece);
    std::vector<std::byte> piece(kPiece);
    platform::WriteFileFrom(path_, [&](const platform::FilePieceWriter& write) {
        // The size is read once, before the loop. A file of 2.5 MiB goes as pieces of 1, 1 and 0.5
        // MiB.
        for (std::int64_t left = handed.Size(); left > 0;) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kPiece));
            const std::size_t got = ReadPiece(handed, std::span(piece).first(want));
            if (got < want) throw EInstallTransfer(u"the file handed over ended before its size");
            write(std::span(piece).first(got));
            // The worker takes the written buffer and hands back one to fill next, so the hash is
            // taken while the copy goes on.
            piece = digest.Take(std::move(piece), got);
            left -= static_cast<std::int64_t>(got);
        }
    });
    digest_ = digest.Finish();
}

StagedFile::~StagedFile() {
    if (!moved_) platform::DeleteFile(path_);
}

void StagedFile::MoveOver(UStringView target) {
    platform::MoveFileOver(path_, target);
    // Set only after the move returns, so a throwing move still leaves the staging file to the
    // destructor.
    moved_ = true;
}
