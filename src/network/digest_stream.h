#pragma once
// A download seen through on its way in: every call passes to the download stream, and the
// SHA-256 of the content is taken as the bytes arrive, on a thread of its own, so that checking a
// large component costs neither a second pass over it after the transfer nor the transfer's time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "network/download_stream.h"
#include "network/stream.h"
#include "platform/crypto.h"

class TDigestStream : public TStream {
public:
    explicit TDigestStream(TDownloadStream& download);
    ~TDigestStream() override;
    TDigestStream(const TDigestStream&) = delete;
    TDigestStream& operator=(const TDigestStream&) = delete;

    std::int64_t Size() const override { return download_.Size(); }
    void SetSize(std::int64_t size) override;
    std::int64_t Position() const override { return download_.Position(); }
    void SetPosition(std::int64_t position) override;
    void Write(std::span<const std::byte> bytes) override;
    std::size_t Read(std::span<std::byte> buffer) override;
    std::span<std::byte> WritableWindow() override;
    bool BoundedByItself() const override { return download_.BoundedByItself(); }

    TDownloadStream& Download() { return download_; }
    // The SHA-256 of the download's whole content. Bytes written front to back were digested as
    // they came; a download written any other way (a part written twice, a gap) is digested
    // again in one pass, so the digest is always that of the content. Only once.
    platform::Sha256Digest Digest();

private:
    class Worker;

    void Take(std::span<const std::byte> bytes);
    void Lose() { sequential_ = false; }

    TDownloadStream& download_;
    std::unique_ptr<Worker> worker_;
    // The content up to here has been handed to the worker, in order.
    std::int64_t digested_ = 0;
    bool sequential_ = true;
    // The last window given out, until the writer moves the position over what it filled.
    std::span<std::byte> window_;
    std::int64_t windowAt_ = -1;
};
