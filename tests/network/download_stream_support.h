#pragma once
// What the download tests share: a small limit for the memory part of a stream, bodies of random
// bytes written as the connection layer writes them, and fixtures with a prefix of their own that look for temporary files left behind.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "network/download_stream.h"
#include "support/leftovers.h"
#include "support/temp_prefix.h"

inline constexpr std::int64_t kLimit = 100 * 1024;  // small, so that spilling is cheap to reach

inline std::string RandomBytes(std::size_t n, unsigned seed = 7) {
    std::mt19937 generator(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

inline std::span<const std::byte> Bytes(std::string_view text) { return std::as_bytes(std::span(text)); }

// Writes [Position(), end) of data as the connection layer receives a body: into the stream's
// window where it is large enough for a receive, else by Write, in blocks of a receive.
inline void Receive(TStream& stream, const std::string& data, std::size_t end) {
    constexpr std::size_t kReceive = 32768;  // what the connection layer asks a window for
    for (auto at = static_cast<std::size_t>(stream.Position()); at < end;) {
        const std::size_t n = std::min(kReceive, end - at);
        const auto window = stream.WritableWindow();
        if (window.size() >= n) {
            std::memcpy(window.data(), data.data() + at, n);
            stream.SetPosition(stream.Position() + static_cast<std::int64_t>(n));
        } else {
            stream.Write(Bytes(std::string_view(data).substr(at, n)));
        }
        at += n;
    }
}

inline std::string ReadAll(TDownloadStream& stream) {
    stream.SetPosition(0);
    std::string out(static_cast<std::size_t>(stream.Size()) + 1, '\0');
    std::size_t got = 0;
    for (std::size_t n; (n = stream.Read(std::as_writable_bytes(std::span(out)).subspan(got))) > 0;) got += n;
    out.resize(got);
    return out;
}

class DownloadStream : public PrefixTest {
protected:
    std::vector<std::string> Leftovers() { return TemporaryFilesIn(prefix_.path()); }
};

class SaveDownloadTo : public DownloadStream {
protected:
    std::filesystem::path Folder() { return prefix_.Drive('d') / "dl"; }
    // Folder() / "plx.exe" as the program names it.
    std::u16string Target() const { return prefix_.WindowsPath('d', u"dl\\plx.exe"); }
};
