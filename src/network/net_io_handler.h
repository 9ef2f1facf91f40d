#pragma once
// The connection layer: the socket, the bytes received and not yet consumed, and the bytes
// collected for sending. Everything a protocol reads goes through here, so this is where the
// transfer loop, the time limits and the progress counting live; the protocols above only say
// how much to read and where to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "network/net_component.h"
#include "network/net_link.h"
#include "network/stream.h"

class TNetIOHandlerStack : public TNetComponent {
public:
    static constexpr std::size_t kBlockSize = 32768;
    static constexpr std::size_t kMaxLineLength = 16384;

    // Takes over a connection that is open already: one the client made, or one a listener
    // accepted, such as an FTP data connection.
    void Open(std::unique_ptr<TNetLink> link);
    void Adopt(platform::UniqueSocket socket);
    platform::SocketAddress LocalAddress() const;
    platform::SocketAddress PeerAddress() const;
    void Close();
    bool Connected() const { return link_ && link_->IsOpen(); }
    // Every byte received on the current connection so far, consumed or not.
    std::uint64_t BytesReceived() const { return received_; }
    // Every wait for data is bounded by this; 0 or less waits without limit.
    void SetReadTimeout(int timeoutMs) { readTimeoutMs_ = timeoutMs; }
    // Every wait for room to send is bounded by this; 0 or less waits without limit.
    void SetWriteTimeout(int timeoutMs) { writeTimeoutMs_ = timeoutMs; }

    // Drops what was received and not consumed, and closes this side if the peer has closed
    // the connection or sent anything while it was idle.
    void DiscardStaleInput();

    // Collected and sent in one go by FlushWriteBuffer (or when the buffer is full).
    void Write(std::string_view bytes);
    void FlushWriteBuffer();
    // The stream from its position to its end, in blocks of kBlockSize, as one wmWrite span of
    // that size: a file of any size goes out without being held in memory.
    void WriteStream(TStream& stream);

    // One line without its line end (LF, or CR LF). A line longer than maxLength raises
    // ENetReadLnMaxLineLengthExceeded; a connection that closes before the line end raises
    // ENetConnClosedGracefully, and the unfinished line is dropped.
    std::string ReadLn(std::size_t maxLength = kMaxLineLength);
    // Exactly count bytes into the stream at its position, which is extended once beforehand.
    // A connection that closes early raises ENetConnClosedGracefully, with the stream cut back to
    // the bytes that came.
    void ReadStream(TStream& stream, std::int64_t count);
    // Until the peer closes; more than most bytes raise ENetBodyTooLarge.
    void ReadStreamUntilClose(TStream& stream, std::int64_t most);
    // Whether some input arrives within the time.
    bool InputArrives(int timeoutMs);

private:
    std::size_t Available() const { return end_ - head_; }
    std::span<const std::byte> Input(std::size_t n) const { return {buffer_.data() + head_, n}; }
    void Consume(std::size_t n);
    // Takes n bytes out of the receive buffer without reporting them: the caller reports the block
    // they belong to.
    void Drop(std::size_t n);
    // One receive into the buffer; 0 when the peer has closed (this side is closed then too).
    std::size_t FillInput();
    std::size_t ReceiveBlock(TStream& stream, std::size_t block);
    std::size_t ReceiveInto(std::span<std::byte> target);
    std::size_t DrainInputInto(TStream& stream, std::int64_t most);
    bool ClosedByPeer(int socketError, bool bytesWaiting);

    // The open connection's own calls; only the reads and writes above go to it.
    TNetLink& Link() const;

    std::unique_ptr<TNetLink> link_;
    std::uint64_t received_ = 0;
    int readTimeoutMs_ = 0;
    int writeTimeoutMs_ = 0;
    // A partial line of the longest kind plus one block always fits.
    std::array<std::byte, 2 * kBlockSize> buffer_;
    std::size_t head_ = 0;
    std::size_t end_ = 0;
    std::string writeBuffer_;
};
