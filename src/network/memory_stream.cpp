#include "network/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/format.h"
#include "platform/virtual_memory.h"

namespace {

constexpr std::size_t kGranule = 64 * 1024;
// How far ahead of a window's writer memory is made resident: large enough for few calls, small
// enough that a length announced but never sent holds little.
constexpr std::size_t kPrefaultAhead = 32 * 1024 * 1024;
constexpr std::size_t kPage = 4096;
// Small enough that memory given back is taken up again by the file cache while it is still at
// hand, large enough for few calls.
constexpr std::size_t kMoveOutPiece = 16 * 1024 * 1024;

[[noreturn]] void RaiseOutOfMemory(std::int64_t size) {
    throw EOutOfMemory(Format(u"Not enough memory for a stream of %d bytes.", {size}));
}

// Sizes arrive as signed 64-bit numbers from the wire; a 32-bit build must not wrap them.
std::size_t CheckedSize(std::int64_t size) {
    if (size < 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max() - kGranule)
        RaiseOutOfMemory(size);
    return static_cast<std::size_t>(size);
}

std::size_t RoundUp(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

TMemoryStream::~TMemoryStream() { platform::VirtualFree(data_, capacity_); }

// Failures name the size asked for, not the rounded one, which may not even fit the message's type.
void TMemoryStream::Reserve(std::size_t wanted) {
    const std::size_t capacity = RoundUp(wanted);
    void* block = platform::VirtualReAlloc(data_, capacity_, capacity);
    if (!block) RaiseOutOfMemory(static_cast<std::int64_t>(wanted));
    data_ = static_cast<std::byte*>(block);
    capacity_ = capacity;
}

void TMemoryStream::ZeroFreshTail(std::size_t newSize) {
    const std::size_t end = std::min(newSize, touched_);
    if (end > size_) std::memset(data_ + size_, 0, end - size_);
}

void TMemoryStream::SetSize(std::int64_t size) {
    const std::size_t wanted = CheckedSize(size);
    if (wanted > capacity_) Reserve(wanted);
    if (wanted > size_) ZeroFreshTail(wanted);
    size_ = wanted;
    touched_ = std::max(touched_, size_);
    position_ = std::min(position_, size_);
}

void TMemoryStream::SetPosition(std::int64_t position) {
    position_ = CheckedSize(position);
}

void TMemoryStream::Write(std::span<const std::byte> bytes) {
    if (bytes.empty()) return;
    const std::int64_t end = Position() + static_cast<std::int64_t>(bytes.size());
    const std::size_t wanted = CheckedSize(end);
    if (wanted > capacity_) Reserve(std::max(wanted, capacity_ * 2));
    if (position_ > size_) ZeroFreshTail(position_);
    std::memcpy(data_ + position_, bytes.data(), bytes.size());
    position_ = wanted;
    size_ = std::max(size_, wanted);
    touched_ = std::max(touched_, size_);
}

std::size_t TMemoryStream::Read(std::span<std::byte> buffer) {
    if (position_ >= size_) return 0;
    const std::size_t n = std::min(buffer.size(), size_ - position_);
    std::memcpy(buffer.data(), data_ + position_, n);
    position_ += n;
    return n;
}

std::span<std::byte> TMemoryStream::WritableWindow() {
    if (position_ >= size_) return {};
    PrefaultAhead();
    return {data_ + position_, size_ - position_};
}

void TMemoryStream::PrefaultAhead() {
    if (position_ + kPrefaultAhead / 2 < prefaulted_ || prefaulted_ >= size_) return;
    const std::size_t from = std::max(prefaulted_, position_) / kPage * kPage;
    const std::size_t to = std::min(capacity_, RoundUp(std::min(size_, from + kPrefaultAhead)));
    platform::VirtualPrefault(data_ + from, to - from);
    prefaulted_ = to;
}

void TMemoryStream::Clear() {
    platform::VirtualFree(data_, capacity_);
    data_ = nullptr;
    capacity_ = size_ = position_ = touched_ = prefaulted_ = 0;
}

void TMemoryStream::MoveOut(const std::function<void(std::span<const std::byte> piece)>& sink) {
    struct ClearAtEnd {
        TMemoryStream& stream;
        ~ClearAtEnd() { stream.Clear(); }
    } clearAtEnd{*this};
    for (std::size_t done = 0; done < size_;) {
        const std::size_t n = std::min(kMoveOutPiece, size_ - done);
        sink(std::span<const std::byte>(data_ + done, n));
        platform::VirtualDecommit(data_ + done, (n + kPage - 1) / kPage * kPage);
        done += n;
    }
}
