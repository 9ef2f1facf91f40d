#pragma once
// The private connection between the window and the install helper it starts elevated. The window
// opens it under a fresh name nobody else has and puts the name on the helper's command line; the
// helper connects from its own side. Windows: a named pipe "\\.\pipe\vorl-install-...", one
// instance, reachable by the user, administrators and the system only; here: an abstract local
// socket "@vorl-install-..." (no file anyone could swap). Besides bytes it carries an open file
// from the window to the helper, so that the helper reads the window's file without opening any
// path of the user's, and without its bytes passing through the channel. Neither side trusts what
// it receives: the helper checks every byte against the publisher's signature.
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

// A file the window handed over, open for reading, as the helper received it: its size then, and
// its bytes from the start.
class HandedFile {
public:
    HandedFile(std::intptr_t handle, std::int64_t size) : handle_(handle), size_(size) {}
    HandedFile(HandedFile&& other) noexcept;
    HandedFile& operator=(HandedFile&&) = delete;
    HandedFile(const HandedFile&) = delete;
    HandedFile& operator=(const HandedFile&) = delete;
    ~HandedFile();

    std::int64_t Size() const { return size_; }
    // Up to buffer.size() bytes from where the last read ended; 0 at the end. Raises
    // EHelperChannelError when the file cannot be read.
    std::size_t Read(std::span<std::byte> buffer);

private:
    std::intptr_t handle_;
    std::int64_t size_;
    std::int64_t offset_ = 0;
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
    // The window's side: opens the file at path for reading and hands it over: on Windows as a
    // handle the helper duplicates from this process (kept open, and unchangeable by others, until
    // the channel goes), here as a descriptor sent with a byte (SCM_RIGHTS). Raises EFOpenError
    // "Cannot open file "%s". %s" when it cannot be opened, EHelperChannelError as Write does.
    void SendFile(UStringView path);
    // The helper's side: the file the window handed over. Only a file of a disk is taken, never a
    // pipe, a device or a socket, whose reads another process could hold up. Raises
    // EHelperChannelError.
    HandedFile ReceiveFile();
    // Ends the connection: the other side reads to its end, and its writes fail.
    void Close();
    void Stop();

    struct State;

private:
    explicit HelperChannel(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
