#pragma once
// SHA-256 of pieces of a stream taken on a thread of its own, so that digesting bytes costs the
// thread that moves them nothing where a processor is free. A few pieces in flight let the mover
// run ahead while the worker waits for a processor (8 at most: a worker slower than the mover then
// holds it back).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/crypto.h"

class TDigestWorker {
public:
    // Pieces of pieceSize bytes; the thread starts with the first one.
    explicit TDigestWorker(std::size_t pieceSize) : pieceSize_(pieceSize) {}
    ~TDigestWorker();
    TDigestWorker(const TDigestWorker&) = delete;
    TDigestWorker& operator=(const TDigestWorker&) = delete;

    // Takes the first size bytes of piece to digest, in order after those taken before, and gives
    // back an empty piece of pieceSize bytes, waiting while all are in flight.
    std::vector<std::byte> Take(std::vector<std::byte> piece, std::size_t size);

    // The digest of every piece taken. Only once.
    platform::Sha256Digest Finish();

private:
    static constexpr std::size_t kPiecesInFlight = 8;

    struct Piece {
        std::vector<std::byte> bytes;
        std::size_t size;
    };

    void Run();

    std::size_t pieceSize_;
    platform::Sha256 sha_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> queued_;
    std::vector<std::vector<std::byte>> spare_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};
