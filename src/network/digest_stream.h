#pragma once
// A download seen through on its way in: the SHA-256 of the content is taken as the bytes arrive,
// on a thread of its own, so that checking a large component costs neither a second pass over it
// after the transfer nor, where a processor is free, the transfer's time. The bytes are received
// into pieces of this stream's own, each written to the download whole and then digested from the
// same memory: nothing is copied on their way that was not copied before.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "network/digest_worker.h"
#include "network/download_stream.h"
#include "network/stream.h"
#include "platform/crypto.h"

class TDigestStream : public TStream {
public:
    explicit TDigestStream(TDownloadStream& download);
    ~TDigestStream() override;
    TDigestStream(const TDigestStream&) = delete;
    TDigestStream& operator=(const TDigestStream&) = delete;

    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;
    std::int64_t Position() const override { return download_.Position() + static_cast<std::int64_t>(filled_); }
    void SetPosition(std::int64_t position) override;
    void Write(std::span<const std::byte> bytes) override;
    std::size_t Read(std::span<std::byte> buffer) override;
    std::span<std::byte> WritableWindow() override;
    bool BoundedByItself() const override { return download_.BoundedByItself(); }

    // The SHA-256 of the download's whole content, which the download holds in full from here on.
    // Bytes written front to back were digested as they came; a download written any other way (a
    // part written twice, a gap) is digested again in one pass, so the digest is always that of
    // the content. Only once.
    platform::Sha256Digest Digest();

private:
    // Whether the next byte written continues what was digested.
    bool InOrder() const { return sequential_ && download_.Position() == digested_; }
    void Fill(std::size_t n);
    // Writes the piece's bytes to the download and hands the piece to the worker.
    void Flush();
    void Lose();

    TDownloadStream& download_;
    std::unique_ptr<TDigestWorker> worker_;
    // Bytes received and not yet in the download: they follow its position.
    std::vector<std::byte> piece_;
    std::size_t filled_ = 0;
    // The download's content up to here is written and handed to the worker, in order.
    std::int64_t digested_ = 0;
    bool sequential_ = true;
    // The last window given out, until the writer moves the position over what it filled.
    std::int64_t windowAt_ = -1;
    std::size_t windowSize_ = 0;
};
