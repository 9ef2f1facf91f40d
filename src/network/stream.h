#pragma once
// A stream of bytes with a position, as the network clients write bodies into it.
#include <cstddef>
#include <cstdint>
#include <span>

class TStream {
public:
    virtual ~TStream() = default;

    virtual std::int64_t Size() const = 0;
    // New bytes read as zeros. A size the stream cannot hold raises and leaves it as it was.
    virtual void SetSize(std::int64_t size) = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Writes at the position, growing the stream as needed, and moves the position on.
    virtual void Write(std::span<const std::byte> bytes) = 0;
    virtual std::size_t Read(std::span<std::byte> buffer) = 0;

    // The stream's own memory from the position up to its size, so that a socket can receive
    // into it without a copy; the writer then moves the position on by what it filled. Streams
    // without memory of their own return an empty window and are written with Write.
    virtual std::span<std::byte> WritableWindow() { return {}; }

    // Whether the stream's own store bounds what it can take and fails clearly when that is full
    // (a file on disk); a body of unknown length then needs no other limit.
    virtual bool BoundedByItself() const { return false; }
};
