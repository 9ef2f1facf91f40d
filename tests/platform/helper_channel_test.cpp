// The channel between the window and the install helper, both ends in this process: the helper's
// end connects to the name the window's end listens under, only the process the window expects is
// let in, and a stop ends every wait at once, whatever thread waits.
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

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

}  // namespace
