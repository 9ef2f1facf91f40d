#include "network/digest_stream.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The worker takes the bytes in pieces of this size, copied: the download reuses its own memory
// at once. Some pieces in flight let the transfer run ahead while the worker waits for a processor
// (8 MiB at most; a worker slower than the transfer then holds it back).
constexpr std::size_t kPiece = 1024 * 1024;
constexpr std::size_t kPiecesInFlight = 8;

}  // namespace

// SHA-256 of the pieces handed to it, in order, on a thread that starts with the first full
// piece: a small download is digested at the end, on the caller's thread, without one.
class TDigestStream::Worker {
public:
    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Add(std::span<const std::byte> bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kPiece - filling_.size());
            filling_.insert(filling_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            bytes = bytes.subspan(n);
            if (filling_.size() == kPiece) Submit();
        }
    }

    platform::Sha256Digest Finish() {
        if (!thread_.joinable()) {
            sha_.Update(filling_);
            return sha_.Finish();
        }
        if (!filling_.empty()) Submit();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
        if (error_) std::rethrow_exception(error_);
        return sha_.Finish();
    }

private:
    // Hands the filled piece over and takes an empty one, waiting while all are in flight.
    void Submit() {
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        queued_.push_back(std::move(filling_));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !spare_.empty() || queued_.size() + (busy_ ? 1 : 0) < kPiecesInFlight; });
        if (!spare_.empty()) {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        } else {
            filling_ = {};
            filling_.reserve(kPiece);
        }
        filling_.clear();
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !queued_.empty(); });
            if (stop_) return;
            std::vector<std::byte> piece = std::move(queued_.front());
            queued_.pop_front();
            busy_ = true;
            lock.unlock();
            try {
                if (!error_) sha_.Update(piece);
            } catch (...) {
                error_ = std::current_exception();  // read only once the queue is empty
            }
            lock.lock();
            busy_ = false;
            spare_.push_back(std::move(piece));
            changed_.notify_all();
        }
    }

    platform::Sha256 sha_;
    std::vector<std::byte> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::byte>> queued_;
    std::vector<std::vector<std::byte>> spare_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

TDigestStream::TDigestStream(TDownloadStream& download) : download_(download), worker_(std::make_unique<Worker>()) {}

TDigestStream::~TDigestStream() = default;

void TDigestStream::Take(std::span<const std::byte> bytes) {
    if (!sequential_ || bytes.empty()) return;
    worker_->Add(bytes);
    digested_ += static_cast<std::int64_t>(bytes.size());
}

// A window's bytes become content when the writer moves the position over them.
void TDigestStream::SetPosition(std::int64_t position) {
    if (windowAt_ >= 0 && position > windowAt_) {
        if (windowAt_ != digested_ || position - windowAt_ > static_cast<std::int64_t>(window_.size())) Lose();
        else Take(window_.first(static_cast<std::size_t>(position - windowAt_)));
    }
    windowAt_ = -1;
    download_.SetPosition(position);
}

void TDigestStream::SetSize(std::int64_t size) {
    windowAt_ = -1;
    if (size < digested_) Lose();
    download_.SetSize(size);
}

void TDigestStream::Write(std::span<const std::byte> bytes) {
    windowAt_ = -1;
    if (Position() != digested_ && !bytes.empty()) Lose();
    download_.Write(bytes);
    Take(bytes);
}

std::size_t TDigestStream::Read(std::span<std::byte> buffer) {
    windowAt_ = -1;
    return download_.Read(buffer);
}

// Memory held in a window counts as written when it is filled, whatever the position does next;
// a window over what was digested already could change it unseen.
std::span<std::byte> TDigestStream::WritableWindow() {
    window_ = download_.WritableWindow();
    windowAt_ = Position();
    if (!window_.empty() && windowAt_ < digested_) Lose();
    return window_;
}

platform::Sha256Digest TDigestStream::Digest() {
    windowAt_ = -1;
    if (sequential_ && digested_ == download_.Size()) return worker_->Finish();
    worker_.reset();
    platform::Sha256 sha;
    download_.ForEachPiece([&sha](std::span<const std::byte> piece) { sha.Update(piece); });
    return sha.Finish();
}
