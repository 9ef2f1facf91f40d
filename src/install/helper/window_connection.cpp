#include "install/helper/window_connection.h"

WindowConnection::WindowConnection(UStringView channelName, HelperDeadline deadline)
    : channel_(platform::HelperChannel::Connect(channelName, deadline)), watchdog_([this, deadline] { StopAt(deadline); }) {}

WindowConnection::~WindowConnection() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ended_.notify_one();
    watchdog_.join();
}

void WindowConnection::StopAt(HelperDeadline deadline) {
    std::unique_lock lock(mutex_);
    if (!ended_.wait_until(lock, deadline, [this] { return ending_; })) channel_.Stop();
}

RequestHead WindowConnection::ReadHead() {
    return ReadRequestHead([this](std::span<std::byte> buffer) { return channel_.Read(buffer); });
}

std::size_t WindowConnection::Read(std::span<std::byte> buffer) { return channel_.Read(buffer); }

void WindowConnection::Reply(const ::Reply& reply) {
    try {
        WriteReply([this](std::span<const std::byte> bytes) { channel_.Write(bytes); }, reply);
    } catch (const platform::EHelperChannelError&) {
    }
}
