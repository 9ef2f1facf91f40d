#include "network/digest_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// The size of a piece, as large as the download's own stage, so that the download writes a full
// piece to its file at once.
constexpr std::size_t kPiece = TDownloadStream::kStageSize;
// A window smaller than this is not worth a receive of its own: the piece goes to the download
// first, and the next one offers a full window.
constexpr std::size_t kLeastWindow = 64 * 1024;

}  // namespace

TDigestStream::TDigestStream(TDownloadStream& download)
    : download_(download), worker_(std::make_unique<TDigestWorker>(kPiece)) {}

TDigestStream::~TDigestStream() = default;

std::int64_t TDigestStream::Size() const { return std::max(download_.Size(), Position()); }

void TDigestStream::Flush() {
    if (filled_ == 0) return;
    download_.Write(std::span(piece_).first(filled_));
    digested_ += static_cast<std::int64_t>(filled_);
    piece_ = worker_->Take(std::move(piece_), filled_);
    filled_ = 0;
}

void TDigestStream::Fill(std::size_t n) {
    filled_ += n;
    if (filled_ == kPiece) Flush();
}

void TDigestStream::Lose() {
    Flush();
    sequential_ = false;
}

// Growing needs nothing of the received bytes yet; anything else takes them first.
void TDigestStream::SetSize(std::int64_t size) {
    windowAt_ = -1;
    if (size <= Position()) Flush();
    if (size < digested_) Lose();
    download_.SetSize(size);
}

// A window's bytes become content when the writer moves the position over them.
void TDigestStream::SetPosition(std::int64_t position) {
    const std::int64_t at = windowAt_;
    windowAt_ = -1;
    if (at >= 0 && at == Position() && position > at && position - at <= static_cast<std::int64_t>(windowSize_))
        return Fill(static_cast<std::size_t>(position - at));
    if (position == Position()) return;
    Flush();
    download_.SetPosition(position);
}

void TDigestStream::Write(std::span<const std::byte> bytes) {
    windowAt_ = -1;
    if (!InOrder()) {
        Lose();
        return download_.Write(bytes);
    }
    if (piece_.empty()) piece_.resize(kPiece);
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kPiece - filled_);
        std::memcpy(piece_.data() + filled_, bytes.data(), n);
        bytes = bytes.subspan(n);
        Fill(n);
    }
}

std::size_t TDigestStream::Read(std::span<std::byte> buffer) {
    windowAt_ = -1;
    Flush();
    return download_.Read(buffer);
}

// In order, the window is the piece's free part, up to the size the writer set; otherwise the
// download's own.
std::span<std::byte> TDigestStream::WritableWindow() {
    windowAt_ = -1;
    if (!InOrder()) {
        Lose();
        return download_.WritableWindow();
    }
    if (piece_.empty()) piece_.resize(kPiece);
    if (kPiece - filled_ < kLeastWindow) Flush();
    windowSize_ = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kPiece - filled_), Size() - Position()));
    windowAt_ = Position();
    return std::span(piece_).subspan(filled_, windowSize_);
}

platform::Sha256Digest TDigestStream::Digest() {
    windowAt_ = -1;
    Flush();
    if (sequential_ && digested_ == download_.Size()) return worker_->Finish();
    worker_.reset();
    platform::Sha256 sha;
    download_.ForEachPiece([&sha](std::span<const std::byte> piece) { sha.Update(piece); });
    return sha.Finish();
}
