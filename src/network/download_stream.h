#pragma once
// A stream for downloads of any size: small bodies stay in memory, larger ones go to a
// temporary file of the process's own, so memory stays bounded whatever the size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "network/memory_stream.h"
#include "network/stream.h"
#include "platform/temp_files.h"

class TDownloadStream : public TStream {
public:
    // Bodies up to this size never touch the disk.
    static constexpr std::int64_t kMemoryLimit = 4 * 1024 * 1024;
    // Bytes bound for the file gather here, so that the socket receives into it and the file is
    // written in few large pieces.
    static constexpr std::size_t kStageSize = 1024 * 1024;

    explicit TDownloadStream(std::int64_t memoryLimit = kMemoryLimit) : memoryLimit_(memoryLimit) {}

    std::int64_t Size() const override;
    // Growing past the memory limit moves the content to the file and takes the disk space for
    // the whole size at once: a body the disk cannot hold fails before it is received.
    void SetSize(std::int64_t size) override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    void Write(std::span<const std::byte> bytes) override;
    std::size_t Read(std::span<std::byte> buffer) override;
    std::span<std::byte> WritableWindow() override;
    // Past the memory limit the body goes to the disk, whose free space is the bound.
    bool BoundedByItself() const override { return true; }

    bool Spilled() const { return file_.has_value(); }
    // The content in memory, for a stream that has not spilled.
    TMemoryStream& InMemory() { return memory_; }
    // The file holding the whole content, once all of it is written there; only for a stream
    // that has spilled.
    platform::TempFile& File();
    // Hands the whole content to sink in order, piece by piece, in one pass over the file of a
    // stream that has spilled; the content and the position stay as they were.
    void ForEachPiece(const std::function<void(std::span<const std::byte> piece)>& sink);
    // Back to an empty stream in memory; the file, if any, is deleted unless it was moved.
    void Clear();

private:
    void Spill();
    void FlushStage();
    void StageAt(std::int64_t position);
    std::int64_t StageEnd() const { return stageStart_ + static_cast<std::int64_t>(stageFill_); }

    std::int64_t memoryLimit_;
    TMemoryStream memory_;

    std::optional<platform::TempFile> file_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    // Bytes [stageStart_, StageEnd()) are held here and not yet in the file.
    std::unique_ptr<std::byte[]> stage_;
    std::int64_t stageStart_ = 0;
    std::size_t stageFill_ = 0;
    // Where the last window began, while its writer may still move the position over it.
    std::optional<std::int64_t> windowAt_;
    std::size_t windowSize_ = 0;
};
