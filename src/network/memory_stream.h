#pragma once
// A stream held whole in memory, as downloads are before they are saved.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "base/exception.h"
#include "network/stream.h"

// Memory the system cannot give.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }
    // Growing reserves exactly the new size at once: a body of announced length is placed
    // without ever being copied to a larger block.
    void SetSize(std::int64_t size) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override;
    void Write(std::span<const std::byte> bytes) override;
    std::size_t Read(std::span<std::byte> buffer) override;
    std::span<std::byte> WritableWindow() override;

    std::span<const std::byte> Memory() const { return {data_, size_}; }
    void Clear();
    // Hands the whole content to the sink in pieces and gives each piece's memory back to the
    // system as soon as the sink has taken it, so that saving a large body never holds it twice,
    // here and in the system's file cache. The stream is empty afterwards, on every path.
    void MoveOut(const std::function<void(std::span<const std::byte> piece)>& sink);

private:
    void Reserve(std::size_t capacity);
    void ZeroFreshTail(std::size_t newSize);
    void PrefaultAhead();

    std::byte* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    // Bytes up to here have been written once; beyond it the block is still the system's zeros.
    std::size_t touched_ = 0;
    // Memory up to here has been made resident ahead of the window.
    std::size_t prefaulted_ = 0;
};
