/*
 * One worker thread, started by the first Take, hashes queued pieces in order under a single mutex
 * and condition variable. Take queues a piece and returns a buffer for reuse, Finish waits until
 * the queue is drained and idle, and the destructor sets stop_ and joins, leaving any still-queued
 * pieces unhashed.
 */
#include "network/digest_worker.h"

#include <span>

TDigestWorker::~TDigestWorker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::vector<std::byte> TDigestWorker::Take(std::vector<std::byte> piece, std::size_t size) {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    queued_.push_back({std::move(piece), size});
    changed_.notify_all();
    // Blocks while eight pieces are queued or hashing and no finished buffer has come back.
    changed_.wait(lock, [this] { return !spare_.empty() || queued_.size() + (busy_ ? 1 : 0) < kPiecesInFlight; });
    if (spare_.empty()) return std::vector<std::byte>(pieceSize_);
    std::vector<std::byte> empty = std::move(spare_.back());
    spare_.pop_back();
    return empty;
}

platform::Sha256Digest TDigestWorker::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
    if (error_) std::rethrow_exception(error_);
    return sha_.Finish();
}

void TDigestWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queued_.empty(); });
        if (stop_) return;
        Piece piece = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            // Hashing runs unlocked so Take can queue meanwhile; after one failure, later pieces
            // are skipped.
            if (!error_) sha_.Update(std::span(piece.bytes).first(piece.size));
        } catch (...) {
            error_ = std::current_exception();  // read only once the queue is empty
        }
        lock.lock();
        busy_ = false;
        spare_.push_back(std::move(piece.bytes));
        changed_.notify_all();
    }
}
