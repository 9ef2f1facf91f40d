#pragma once
// A local file as a stream to read from start to end, such as the file an upload sends.
#include "network/stream.h"
#include "platform/file_reader.h"

class TFileReadStream : public TStream {
public:
    // Raises EFOpenError "Cannot open file "%s". %s".
    explicit TFileReadStream(UStringView path) : file_(path), size_(file_.Size()) {}

    std::int64_t Size() const override { return size_; }
    std::int64_t Position() const override { return position_; }
    std::size_t Read(std::span<std::byte> buffer) override;
    void SetPosition(std::int64_t position) override;
    // Reading only: the file is never changed.
    void SetSize(std::int64_t size) override;
    void Write(std::span<const std::byte> bytes) override;

private:
    platform::FileReader file_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};
