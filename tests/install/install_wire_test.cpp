// The transfer between the window and the install helper: the head the helper reads strictly, and
// the reply it gives back.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "install/install_wire.h"

namespace {

// A stream over some bytes, handing out at most a few at a time, as a pipe may.
class Bytes {
public:
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
    // The reader keeps this, so the Bytes must outlive it. Each call hands out at most 5 bytes, so
    // any field read through it must be gathered over several calls; it returns 0 once all is
    // read.
    ReadSome Reader() {
        return [this](std::span<std::byte> buffer) {
            // With 12 bytes left and a buffer of 1024, n is 5, then 5, then 2, then 0.
            const std::size_t n = std::min({buffer.size(), bytes_.size() - at_, std::size_t{5}});
            std::copy_n(reinterpret_cast<const std::byte*>(bytes_.data() + at_), n, buffer.data());
            at_ += n;
            return n;
        };
    }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// Every chunk WriteAll receives is appended in order, giving the exact bytes a writer produced.
std::string Written(const std::function<void(const WriteAll&)>& write) {
    std::string out;
    write([&](std::span<const std::byte> bytes) { out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()); });
    return out;
}

std::string Head(std::string_view signatureFile) {
    return Written([&](const WriteAll& write) { WriteRequestHead(write, signatureFile); });
}

// The head is the line "vorl-install 1\n", four bytes of length, then the signature file itself
// (an empty one gives four zero bytes).
TEST(InstallWire, TheHeadIsReadBackAndNothingAfterIt) {
    const std::string signatureFile = "file plx.exe\nversion\n";
    Bytes stream(Head(signatureFile) + "more");
    EXPECT_EQ(ReadRequestHead(stream.Reader()), signatureFile);
    // The reader must stop at the length it read, so the four bytes of "more" stay unread.
    EXPECT_EQ(stream.Left(), 4u) << "nothing past the head is read with it";
    EXPECT_EQ(Head(""), std::string("vorl-install 1\n") + std::string(4, '\0'));
}

TEST(InstallWire, AHeadOfAnyOtherFormIsRefused) {
    const std::string good = Head("signature");
    struct Case { const char* what; std::string bytes; };
    // "Another beginning" swaps only the 15-byte first line. A cut at 17 leaves two of the four
    // length bytes, and the last case lacks one byte of the signature file.
    const Case cases[] = {
        {"nothing", ""},
        {"another beginning", "vorl-install 2\n" + good.substr(15)},
        {"a signature file longer than 1024 bytes", Head(std::string(1025, 's'))},
        {"cut in the length", good.substr(0, 17)},
        {"cut in the signature file", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        Bytes stream(c.bytes);
        EXPECT_THROW(ReadRequestHead(stream.Reader()), EInstallTransfer) << c.what;
    }
    // 1024 bytes are read while 1025 are refused, so the limit includes 1024.
    Bytes exact(Head(std::string(1024, 's')));
    EXPECT_EQ(ReadRequestHead(exact.Reader()).size(), 1024u);
}

TEST(InstallWire, TheReplyCarriesTheOutcomeAndTheInstallersExitCode) {
    const std::string reply =
        Written([](const WriteAll& write) { WriteReply(write, {InstallOutcome::InstallerFailed, 0xC0000005}); });
    Bytes whole(reply);
    const auto read = ReadReply(whole.Reader());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->outcome, InstallOutcome::InstallerFailed);
    EXPECT_EQ(read->installerExitCode, 0xC0000005u);
    // A reply cut to its first 7 bytes gives no value instead of throwing.
    Bytes cut(reply.substr(0, 7));
    EXPECT_FALSE(ReadReply(cut.Reader()).has_value()) << "a helper that ended half way replied nothing";
}

}  // namespace
