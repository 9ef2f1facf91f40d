/*
 * Wraps a file reader as a read-only stream that tracks its own position, raising EStreamError on
 * every attempt to resize or write.
 */
#include "network/file_read_stream.h"

#include "base/exception.h"

namespace {

[[noreturn]] void Refuse() { throw EStreamError(u"Stream write error. The file is open for reading only."); }

}  // namespace

std::size_t TFileReadStream::Read(std::span<std::byte> buffer) {
    const std::size_t n = file_.Read(buffer);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void TFileReadStream::SetSize(std::int64_t) { Refuse(); }

void TFileReadStream::SetPosition(std::int64_t position) {
    file_.Seek(position);
    position_ = position;
}

void TFileReadStream::Write(std::span<const std::byte>) { Refuse(); }
