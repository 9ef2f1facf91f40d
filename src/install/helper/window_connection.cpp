/*
 * Pairs the channel with a watchdog thread that waits until the deadline. If the destructor has
 * not set ending_ by then, the watchdog stops the channel, so a blocked read or write returns.
 */
#include "install/helper/window_connection.h"

WindowConnection::WindowConnection(UStringView channelName, HelperDeadline deadline)
    : channel_(platform::HelperChannel::Connect(channelName, deadline)), watchdog_([this, deadline] { StopAt(deadline); }) {}

WindowConnection::~WindowConnection() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ended_.notify_one();
    // The join runs before the members are destroyed, so the thread never touches a destroyed
    // channel_.
    watchdog_.join();
}

void WindowConnection::StopAt(HelperDeadline deadline) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a notify sent before the wait began.
    if (!ended_.wait_until(lock, deadline, [this] { return ending_; })) channel_.Stop();
}

std::string WindowConnection::ReadHead() {
    return ReadRequestHead([this](std::span<std::byte> buffer) { return channel_.Read(buffer); });
}

platform::HandedFile WindowConnection::ReceiveFile() { return channel_.ReceiveFile(); }

void WindowConnection::Reply(const ::Reply& reply) {
    try {
        WriteReply([this](std::span<const std::byte> bytes) { channel_.Write(bytes); }, reply);
    } catch (const platform::EHelperChannelError&) {
    }
}
