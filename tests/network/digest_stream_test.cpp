// The digest taken as a download arrives: the digest of the content, however the content was
// written, whether it stayed in memory or went to disk, and whether the worker digested it or
// the content had to be read again.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "network/digest_stream.h"
#include "network/download_stream_support.h"
#include "platform/crypto.h"
#include "signing/signature_file.h"

namespace {

// The reference is one pass of SHA-256 over the final content, in lowercase hex like the stream's
// digest.
std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 sha;
    sha.Update(Bytes(bytes));
    return LowerHex(sha.Finish());
}

TEST_F(DownloadStream, TheDigestIsThatOfTheContentHoweverItWasWritten) {
    // 5 MiB plus 321 bytes is far above kLimit, so the stream goes to disk, and the tail is no
    // multiple of the 32768-byte receive.
    const std::string data = RandomBytes(5 * 1024 * 1024 + 321);
    // 3000 bytes stay below kLimit, so this content stays in memory.
    const std::size_t small = 3000;
    using Writer = std::function<void(TDigestStream&)>;
    struct Case { const char* what; Writer write; };
    const Case cases[] = {
        {"nothing", [](TDigestStream&) {}},
        {"small, in pieces", [&](TDigestStream& s) { s.Write(Bytes(std::string_view(data).substr(0, small))); }},
        {"a known length, through windows, on disk",
         [&](TDigestStream& s) {
             // A size set first gives Receive a window large enough to write into.
             s.SetSize(static_cast<std::int64_t>(data.size()));
             Receive(s, data, data.size());
         }},
        {"until the end, written in pieces, on disk", [&](TDigestStream& s) { Receive(s, data, data.size()); }},
        {"in chunks of known length, one after another",
         [&](TDigestStream& s) {
             // The size grows to 70000, then 2000000, then the whole; each Receive carries on from
             // where the last stopped.
             for (std::size_t end : {std::size_t{70000}, std::size_t{2000000}, data.size()}) {
                 s.SetSize(static_cast<std::int64_t>(end));
                 Receive(s, data, end);
             }
         }},
        // Ways no transfer writes, which the digest must follow all the same.
        {"a part written again",
         [&](TDigestStream& s) {
             // The content is first all 'x', then rewritten from 1000000, then the first million
             // is written again. The digest must cover only the final bytes, so digested parts
             // must be digested anew.
             Receive(s, std::string(data.size(), 'x'), data.size());
             s.SetPosition(1000000);
             Receive(s, data, data.size());
             s.SetPosition(0);
             s.Write(Bytes(std::string_view(data).substr(0, 1000000)));
         }},
        {"a hole left by a larger size",
         [&](TDigestStream& s) {
             Receive(s, data, 200000);
             // The size grows past what was written; the hole is whatever ReadAll returns.
             s.SetSize(static_cast<std::int64_t>(data.size()));
         }},
        {"cut back after a failure",
         [&](TDigestStream& s) {
             s.SetSize(static_cast<std::int64_t>(data.size()));
             Receive(s, data, 3000000);
             // The stream is shrunk to 2500000 after 3000000 were written, so the digest must drop
             // the cut tail.
             s.SetSize(2500000);
         }},
        {"a window filled over what was digested",
         [&](TDigestStream& s) {
             s.SetSize(static_cast<std::int64_t>(data.size()));
             Receive(s, data, data.size());
             s.SetPosition(10);
             // The window is written without Write or SetPosition, over a byte already digested;
             // an empty window leaves the content unchanged.
             const auto window = s.WritableWindow();
             if (!window.empty()) window[0] = std::byte{0x55};
         }},
    };
    for (const Case& c : cases) {
        TDownloadStream download(kLimit);
        std::string content;
        {
            // The digest stream lives in its own scope, so it is gone before Clear.
            TDigestStream stream(download);
            c.write(stream);
            const std::string digest = LowerHex(stream.Digest());
            // The digest is held against what the download really holds, not against data, since
            // several cases change or cut it.
            content = ReadAll(download);
            EXPECT_EQ(digest, Sha256Of(content)) << c.what;
        }
        download.Clear();
        // After Clear, no temporary file of the spilled content may remain under the prefix.
        EXPECT_TRUE(Leftovers().empty()) << c.what;
    }
}

}  // namespace
