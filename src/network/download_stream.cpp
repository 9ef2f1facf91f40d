#include "network/download_stream.h"

#include <algorithm>
#include <cstring>

#include "base/format.h"

namespace {

// A window smaller than this is not worth a receive of its own: the stage is written out first.
constexpr std::size_t kLeastWindow = 64 * 1024;

std::int64_t CheckedSize(std::int64_t size) {
    if (size < 0) throw EOutOfMemory(Format(u"Not enough memory for a stream of %d bytes.", {size}));
    return size;
}

}  // namespace

std::int64_t TDownloadStream::Size() const { return file_ ? size_ : memory_.Size(); }

std::int64_t TDownloadStream::Position() const { return file_ ? position_ : memory_.Position(); }

// The whole content moves to the file, so that the file alone is the body when it is saved.
void TDownloadStream::Spill() {
    platform::TempFile file = platform::TempFile::Create(platform::OwnTempFolder());
    file.WriteAt(0, memory_.Memory());
    stage_ = std::make_unique_for_overwrite<std::byte[]>(kStageSize);
    size_ = memory_.Size();
    position_ = memory_.Position();
    stageStart_ = position_;
    stageFill_ = 0;
    file_ = std::move(file);
    memory_.Clear();
}

void TDownloadStream::FlushStage() {
    if (stageFill_ == 0) return;
    file_->WriteAt(stageStart_, {stage_.get(), stageFill_});
    stageStart_ += static_cast<std::int64_t>(stageFill_);
    stageFill_ = 0;
}

// Makes the stage continue at position, with room for a window worth receiving into.
void TDownloadStream::StageAt(std::int64_t position) {
    if (stageFill_ > 0 && (position != StageEnd() || kStageSize - stageFill_ < kLeastWindow)) FlushStage();
    if (stageFill_ == 0) stageStart_ = position;
}

void TDownloadStream::SetSize(std::int64_t size) {
    CheckedSize(size);
    windowAt_.reset();
    if (!file_) {
        if (size <= memoryLimit_) return memory_.SetSize(size);
        Spill();
    }
    if (size < StageEnd()) FlushStage();
    file_->SetSize(size);
    size_ = size;
    position_ = std::min(position_, size_);
}

void TDownloadStream::SetPosition(std::int64_t position) {
    CheckedSize(position);
    if (!file_) return memory_.SetPosition(position);
    // The writer of the last window moves the position over what it filled: those bytes are now
    // the stage's.
    if (windowAt_ && *windowAt_ == position_ && position >= position_ &&
        position <= position_ + static_cast<std::int64_t>(windowSize_))
        stageFill_ += static_cast<std::size_t>(position - position_);
    windowAt_.reset();
    position_ = position;
}

void TDownloadStream::Write(std::span<const std::byte> bytes) {
    if (!file_) {
        if (memory_.Position() + static_cast<std::int64_t>(bytes.size()) <= memoryLimit_) return memory_.Write(bytes);
        Spill();
    }
    windowAt_.reset();
    if (bytes.empty()) return;
    StageAt(position_);
    if (stageFill_ + bytes.size() > kStageSize) FlushStage();
    if (bytes.size() >= kStageSize) {
        file_->WriteAt(position_, bytes);
        stageStart_ = position_ + static_cast<std::int64_t>(bytes.size());
    } else {
        if (stageFill_ == 0) stageStart_ = position_;
        std::memcpy(stage_.get() + stageFill_, bytes.data(), bytes.size());
        stageFill_ += bytes.size();
    }
    position_ += static_cast<std::int64_t>(bytes.size());
    size_ = std::max(size_, position_);
}

std::size_t TDownloadStream::Read(std::span<std::byte> buffer) {
    if (!file_) return memory_.Read(buffer);
    FlushStage();
    windowAt_.reset();
    if (position_ >= size_) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), size_ - position_));
    const std::size_t got = file_->ReadAt(position_, buffer.first(n));
    position_ += static_cast<std::int64_t>(got);
    return got;
}

// Only up to the size, as a stream in memory offers: the writer has set the size beforehand.
std::span<std::byte> TDownloadStream::WritableWindow() {
    if (!file_) return memory_.WritableWindow();
    windowAt_.reset();
    if (position_ >= size_) return {};
    StageAt(position_);
    windowSize_ = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kStageSize - stageFill_), size_ - position_));
    windowAt_ = position_;
    return {stage_.get() + stageFill_, windowSize_};
}

platform::TempFile& TDownloadStream::File() {
    FlushStage();
    return *file_;
}

// The stage, written out first, serves as the buffer: reading the file back takes no memory of
// its own.
void TDownloadStream::ForEachPiece(const std::function<void(std::span<const std::byte> piece)>& sink) {
    if (!file_) {
        const auto bytes = memory_.Memory();
        if (!bytes.empty()) sink(bytes);
        return;
    }
    FlushStage();
    windowAt_.reset();
    const std::span<std::byte> buffer(stage_.get(), kStageSize);
    for (std::int64_t at = 0; at < size_;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kStageSize), size_ - at));
        const std::size_t got = file_->ReadAt(at, buffer.first(want));
        if (got == 0)
            throw EStreamError(Format(u"Cannot read file \"%s\". The file ended early.", {UStringView(file_->Path())}));
        sink(buffer.first(got));
        at += static_cast<std::int64_t>(got);
    }
}

void TDownloadStream::Clear() {
    memory_.Clear();
    file_.reset();
    stage_.reset();
    size_ = position_ = stageStart_ = 0;
    stageFill_ = 0;
    windowAt_.reset();
}
