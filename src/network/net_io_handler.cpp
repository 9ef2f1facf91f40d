#include "network/net_io_handler.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "base/format.h"
#include "network/memory_stream.h"
#include "network/net_exceptions.h"
#include "network/net_socket.h"
#include "platform/socket_errors.h"

void TNetIOHandlerStack::Open(std::unique_ptr<TNetLink> link) {
    Close();
    link_ = std::move(link);
    received_ = 0;
}

void TNetIOHandlerStack::Adopt(platform::UniqueSocket socket) {
    auto link = std::make_unique<TNetSocket>();
    link->Adopt(std::move(socket));
    Open(std::move(link));
}

// Never null: a connection layer that has not been opened yet has no connection to name.
TNetLink& TNetIOHandlerStack::Link() const {
    if (!link_) RaiseSocketError(platform::WSAENOTCONN);
    return *link_;
}

platform::SocketAddress TNetIOHandlerStack::LocalAddress() const { return Link().LocalAddress(); }

platform::SocketAddress TNetIOHandlerStack::PeerAddress() const { return Link().PeerAddress(); }

void TNetIOHandlerStack::Close() {
    if (link_) link_->Close();
    head_ = end_ = 0;
    writeBuffer_.clear();
}

// An idle connection has nothing to say: readable means the peer has closed it, or has sent
// bytes nobody asked for, which cannot be the answer to the next request and may be followed by
// more. Either way the next request needs a fresh connection.
void TNetIOHandlerStack::DiscardStaleInput() {
    head_ = end_ = 0;
    if (!Connected()) return;
    try {
        if (link_->Readable(0)) link_->Close();
    } catch (const ENetSocketError&) {
        link_->Close();
    }
}

void TNetIOHandlerStack::Write(std::string_view bytes) {
    writeBuffer_ += bytes;
    if (writeBuffer_.size() >= kBlockSize) FlushWriteBuffer();
}

void TNetIOHandlerStack::FlushWriteBuffer() {
    if (writeBuffer_.empty()) return;
    const std::string pending = std::move(writeBuffer_);
    writeBuffer_.clear();
    Link().SendAll(std::as_bytes(std::span(pending)), writeTimeoutMs_);
}

void TNetIOHandlerStack::WriteStream(TStream& stream) {
    FlushWriteBuffer();
    std::vector<std::byte> block(kBlockSize);
    TWorkSpan span(*this, TWorkMode::wmWrite, stream.Size() - stream.Position());
    for (;;) {
        const std::size_t n = stream.Read(block);
        if (n == 0) return;
        Link().SendAll(std::span(block).first(n), writeTimeoutMs_);
        DoWork(TWorkMode::wmWrite, static_cast<std::int64_t>(n));
    }
}

void TNetIOHandlerStack::Consume(std::size_t n) {
    Drop(n);
    DoWork(TWorkMode::wmRead, static_cast<std::int64_t>(n));
}

void TNetIOHandlerStack::Drop(std::size_t n) {
    head_ += n;
    if (head_ == end_) head_ = end_ = 0;
}

bool TNetIOHandlerStack::ClosedByPeer(int socketError, bool bytesWaiting) {
    const bool broken = socketError == platform::WSAECONNABORTED || socketError == platform::WSAECONNRESET ||
                        socketError == platform::WSAESHUTDOWN;
    return broken && bytesWaiting;
}

std::size_t TNetIOHandlerStack::FillInput() {
    if (!Connected()) return 0;
    if (buffer_.size() - end_ < kBlockSize) {  // make room at the back
        std::memmove(buffer_.data(), buffer_.data() + head_, Available());
        end_ -= head_;
        head_ = 0;
    }
    std::size_t n = 0;
    try {
        n = link_->Receive(std::span(buffer_).subspan(end_, kBlockSize), readTimeoutMs_);
    } catch (const ENetSocketError& e) {
        if (!ClosedByPeer(e.LastError, Available() > 0)) throw;
    }
    if (n == 0) link_->Close();
    end_ += n;
    received_ += n;
    return n;
}

std::string TNetIOHandlerStack::ReadLn(std::size_t maxLength) {
    std::size_t scanned = 0;
    for (;;) {
        const auto* begin = reinterpret_cast<const char*>(buffer_.data() + head_);
        const void* lf = std::memchr(begin + scanned, '\n', Available() - scanned);
        if (lf) {
            const std::size_t withEnd = static_cast<const char*>(lf) - begin + 1;
            std::size_t length = withEnd - 1;
            if (length > 0 && begin[length - 1] == '\r') --length;
            if (length > maxLength) throw ENetReadLnMaxLineLengthExceeded();
            std::string line(begin, length);
            Consume(withEnd);
            return line;
        }
        scanned = Available();
        if (scanned > maxLength + 1) throw ENetReadLnMaxLineLengthExceeded();  // too long even with a CR
        if (FillInput() == 0) {
            // An unfinished line is neither a line nor anything that follows one.
            head_ = end_ = 0;
            throw ENetConnClosedGracefully();
        }
    }
}

std::size_t TNetIOHandlerStack::DrainInputInto(TStream& stream, std::int64_t most) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(Available()), most));
    if (n == 0) return 0;
    stream.Write(Input(n));
    Consume(n);
    return n;
}

// Straight into the stream's memory when it has some: a large body is then copied once, from
// the system into its final place. Bytes that wait in the receive buffer (a block received there
// for a window too small can bring more than the block) go first, or they would be skipped.
std::size_t TNetIOHandlerStack::ReceiveBlock(TStream& stream, std::size_t block) {
    const std::span<std::byte> window = stream.WritableWindow();
    if (window.size() >= block) {
        const std::size_t waiting = std::min(Available(), block);
        std::memcpy(window.data(), Input(waiting).data(), waiting);
        Drop(waiting);
        const std::size_t got = waiting + ReceiveInto(window.subspan(waiting, block - waiting));
        stream.SetPosition(stream.Position() + static_cast<std::int64_t>(got));
        return got;
    }
    while (Available() < block && FillInput() > 0) {
    }
    const std::size_t got = std::min(Available(), block);
    stream.Write(Input(got));
    Drop(got);
    return got;
}

// Fills the target unless the peer closes first. A block cut off by a reset counts as closed
// when part of it has come, as it would if it had been waiting in the receive buffer.
std::size_t TNetIOHandlerStack::ReceiveInto(std::span<std::byte> target) {
    std::size_t got = 0;
    while (got < target.size() && Connected()) {
        std::size_t n = 0;
        try {
            n = link_->Receive(target.subspan(got), readTimeoutMs_);
        } catch (const ENetSocketError& e) {
            if (!ClosedByPeer(e.LastError, got > 0)) throw;
        }
        if (n == 0) link_->Close();
        got += n;
        received_ += n;
    }
    return got;
}

// On every way out the stream ends after the bytes that came: a failure must not leave the
// reserved, never-received part looking like body.
void TNetIOHandlerStack::ReadStream(TStream& stream, std::int64_t count) {
    const std::int64_t start = stream.Position();
    const std::int64_t oldSize = stream.Size();
    if (count > std::numeric_limits<std::int64_t>::max() - start)
        throw EOutOfMemory(Format(u"Not enough memory for a stream of %d bytes.", {count}));
    if (start + count > oldSize) stream.SetSize(start + count);
    std::int64_t written = 0;
    try {
        TWorkSpan span(*this, TWorkMode::wmRead, count);
        written = static_cast<std::int64_t>(DrainInputInto(stream, count));
        while (written < count) {
            const auto block = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, count - written));
            const std::size_t got = ReceiveBlock(stream, block);
            written += static_cast<std::int64_t>(got);
            if (got > 0) DoWork(TWorkMode::wmRead, static_cast<std::int64_t>(got));
            if (got < block) throw ENetConnClosedGracefully();
        }
    } catch (...) {
        stream.SetSize(std::max(oldSize, start + written));
        throw;
    }
}

void TNetIOHandlerStack::ReadStreamUntilClose(TStream& stream, std::int64_t most) {
    TWorkSpan span(*this, TWorkMode::wmRead, 0);
    std::int64_t written = static_cast<std::int64_t>(DrainInputInto(stream, most));
    for (;;) {
        if (written == most) {
            // Only a close right here keeps the body within the bound.
            if (Available() > 0 || FillInput() > 0) throw ENetBodyTooLarge(most);
            return;
        }
        const auto block = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, most - written));
        const std::size_t got = ReceiveBlock(stream, block);
        written += static_cast<std::int64_t>(got);
        if (got > 0) DoWork(TWorkMode::wmRead, static_cast<std::int64_t>(got));
        if (got < block) return;
    }
}

bool TNetIOHandlerStack::InputArrives(int timeoutMs) {
    return Available() > 0 || (Connected() && link_->Readable(timeoutMs));
}
