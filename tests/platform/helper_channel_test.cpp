// The channel between the window and the install helper, both ends in this process: the helper's
// end connects to the name the window's end listens under, only the process the window expects is
// let in, and a stop ends every wait at once, whatever thread waits.
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

#include "platform/helper_channel.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <unistd.h>
#endif

namespace {

using platform::EHelperChannelError;
using platform::HelperChannel;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::uint32_t ThisProcess() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<std::uint32_t>(::getpid());
#endif
}

HelperChannel::Deadline In(std::chrono::milliseconds time) { return std::chrono::steady_clock::now() + time; }

std::string ReadAll(HelperChannel& channel) {
    std::string text;
    std::byte buffer[3];
    for (std::size_t n; (n = channel.Read(buffer)) > 0;) text.append(reinterpret_cast<const char*>(buffer), n);
    return text;
}

std::span<const std::byte> BytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

TEST(HelperChannel, CarriesBytesBothWaysUntilOneSideCloses) {
    HelperChannel window = HelperChannel::Listen();
    auto helper = std::async(std::launch::async, [name = window.Name()] {
        HelperChannel channel = HelperChannel::Connect(name, In(10s));
        const std::string request = [&] {
            std::string text(8, '\0');
            std::size_t got = 0;
            while (got < text.size()) got += channel.Read(std::as_writable_bytes(std::span(text)).subspan(got));
            return text;
        }();
        channel.Write(BytesOf("reply to " + request));
    });
    window.AcceptFrom(ThisProcess());
    window.Write(BytesOf("request!"));
    helper.get();
    EXPECT_EQ(ReadAll(window), "reply to request!");
}

TEST(HelperChannel, NamesAreFreshAndOfTheirOwnKind) {
    const HelperChannel a = HelperChannel::Listen(), b = HelperChannel::Listen();
    EXPECT_NE(a.Name(), b.Name());
#ifdef _WIN32
    EXPECT_TRUE(a.Name().starts_with(u"\\\\.\\pipe\\vorl-install-")) << ToUtf8(a.Name());
#else
    EXPECT_TRUE(a.Name().starts_with(u"@vorl-install-")) << ToUtf8(a.Name());
#endif
    EXPECT_THROW(HelperChannel::Connect(u"D:\\Downloads\\plx.exe", In(1s)), EHelperChannelError);
}

// Another process that connects first is turned away, and the wait goes on until it is stopped.
TEST(HelperChannel, OnlyTheExpectedProcessIsLetIn) {
    HelperChannel window = HelperChannel::Listen();
    std::optional<HelperChannel> other;
    std::thread client([&] { other.emplace(HelperChannel::Connect(window.Name(), In(10s))); });
    auto accepted = std::async(std::launch::async, [&] { window.AcceptFrom(ThisProcess() + 1); });
    client.join();
    EXPECT_EQ(accepted.wait_for(300ms), std::future_status::timeout) << "this process is not the one expected";
    window.Stop();
    EXPECT_THROW(accepted.get(), EHelperChannelError);
}

TEST(HelperChannel, AStopEndsAReadUnderWayOnAnotherThread) {
    HelperChannel window = HelperChannel::Listen();
    auto helper = std::async(std::launch::async, [name = window.Name()] { return HelperChannel::Connect(name, In(10s)); });
    window.AcceptFrom(ThisProcess());
    HelperChannel connected = helper.get();
    auto reading = std::async(std::launch::async, [&] { return ReadAll(connected); });
    EXPECT_EQ(reading.wait_for(200ms), std::future_status::timeout) << "nothing was written";
    connected.Stop();
    EXPECT_THROW(reading.get(), EHelperChannelError);
    EXPECT_THROW(connected.Write(BytesOf("x")), EHelperChannelError) << "a stopped channel stays stopped";
}

// The window hands over a file it opened; the helper reads it through what it received, whatever
// becomes of the path meanwhile, and takes nothing but a file of a disk.
TEST(HelperChannel, HandsOverAnOpenFileNotItsPath) {
    const fs::path folder = fs::temp_directory_path() / ("vorl-channel-" + std::to_string(ThisProcess()));
    fs::create_directories(folder);
    WriteWholeFile(folder / "plx.exe", "MZ handed over");
    HelperChannel window = HelperChannel::Listen();
    auto helper = std::async(std::launch::async, [name = window.Name()] { return HelperChannel::Connect(name, In(10s)); });
    window.AcceptFrom(ThisProcess());
    HelperChannel connected = helper.get();
    const UString path = FromUtf8((folder / "plx.exe").string());
    EXPECT_THROW(window.SendFile(FromUtf8((folder / "missing.exe").string())), EFOpenError);
    window.SendFile(path);
    // Windows lets nobody remove the file while the window holds it; here another file can take its
    // name, and the helper still reads the one handed over.
    std::error_code refused;
    fs::remove(folder / "plx.exe", refused);
#ifdef _WIN32
    EXPECT_TRUE(refused) << "the file handed over was removed";
#else
    ASSERT_FALSE(refused) << refused.message();
    WriteWholeFile(folder / "plx.exe", "another file in its place");
#endif
    {
        platform::HandedFile handed = connected.ReceiveFile();
        EXPECT_EQ(handed.Size(), 14);
        std::string text(32, '\0');
        text.resize(handed.Read(std::as_writable_bytes(std::span(text))));
        EXPECT_EQ(text, "MZ handed over");
    }
    window = HelperChannel::Listen();  // the window lets its file go
    fs::remove_all(folder);
}

}  // namespace
