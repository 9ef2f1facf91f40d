#include "install/helper/staged_file.h"

#include <algorithm>
#include <memory>

#include "platform/files.h"

namespace {

constexpr std::size_t kPiece = 1 << 20;

}  // namespace

StagedFile::StagedFile(UString path, WindowConnection& window, std::uint64_t size) : path_(std::move(path)) {
    platform::Sha256 sha;
    const auto piece = std::make_unique<std::byte[]>(kPiece);
    platform::WriteFileFrom(path_, [&](const platform::FilePieceWriter& write) {
        for (std::uint64_t left = size; left > 0;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
            const std::size_t got = window.Read(std::span(piece.get(), want));
            if (got == 0) throw EInstallTransfer(u"the transfer ended before the whole file");
            const std::span<const std::byte> bytes(piece.get(), got);
            sha.Update(bytes);
            write(bytes);
            left -= got;
        }
    });
    digest_ = sha.Finish();
}

StagedFile::~StagedFile() {
    if (!moved_) platform::DeleteFile(path_);
}

void StagedFile::MoveOver(UStringView target) {
    platform::MoveFileOver(path_, target);
    moved_ = true;
}
