#pragma once
// The private connection between the window and the install helper it starts elevated. The window
// opens it under a fresh name nobody else has and puts the name on the helper's command line; the
// helper connects from its own side. Windows: a named pipe "\\.\pipe\vorl-install-...", one
// instance, reachable by the user, administrators and the system only; here: an abstract local
// socket "@vorl-install-..." (no file anyone could swap). Neither side trusts what it receives:
// the helper checks every byte against the publisher's signature.
//
// Stop() may be called from any thread: every call under way or made later then fails at once,
// so a thread moving the bytes never outlives the wait for the helper.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/exception.h"
#include "base/ustring.h"

namespace platform {

// The connection could not be made, broke, or was stopped. The message says which, with the
// system's text where it has one.
class EHelperChannelError : public Exception {
public:
    using Exception::Exception;
};

class HelperChannel {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // The window's side: listening under a fresh name. Raises EHelperChannelError.
    static HelperChannel Listen();
    // The helper's side: connected to the window listening under name, once it is there; waits for
    // it until the deadline. Raises EHelperChannelError.
    static HelperChannel Connect(UStringView name, Deadline deadline);

    HelperChannel(HelperChannel&&) noexcept;
    HelperChannel& operator=(HelperChannel&&) noexcept;
    ~HelperChannel();

    // What the helper is told to connect to.
    const UString& Name() const;
    // The window's side: waits until the process with this id has connected, refusing any other
    // that tries first. Raises EHelperChannelError when stopped before.
    void AcceptFrom(std::uint32_t processId);
    // Up to buffer.size() bytes; 0 once the other side has closed its end.
    std::size_t Read(std::span<std::byte> buffer);
    // All of bytes.
    void Write(std::span<const std::byte> bytes);
    // Ends the connection: the other side reads to its end, and its writes fail.
    void Close();
    void Stop();

    struct State;

private:
    explicit HelperChannel(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
