// A named pipe of one instance, made by the window before it starts the helper, so nobody else can
// make one of that name; its security descriptor lets in the user, administrators and the system
// only. Every transfer is overlapped, so a stop ends a wait whatever thread waits.
#include "platform/helper_channel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "platform/random_tag.h"
#include "platform/system_error.h"
#include "platform/win32/wide.h"

#include <sddl.h>

namespace platform {

using win32::UniqueHandle;

struct HelperChannel::State {
    UString name;
    UniqueHandle pipe;
    UniqueHandle sentFile;  // the window's, until the helper has made its own of it
    UniqueHandle stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // set once stopped
    UniqueHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // of the transfer under way
};

namespace {

constexpr DWORD kPipeBuffer = 1 << 16;

[[noreturn]] void Fail(UStringView what, DWORD error) {
    throw EHelperChannelError(
        Format(u"The connection to the install helper %s: %s", {what, SystemErrorText(static_cast<int>(error))}));
}

[[noreturn]] void Stopped() { throw EHelperChannelError(u"The connection to the install helper was stopped."); }

// The user's own SID as text, for the pipe's access list.
std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) Fail(u"could not be opened", ::GetLastError());
    const UniqueHandle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) Fail(u"could not be opened", ::GetLastError());
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        Fail(u"could not be opened", ::GetLastError());
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

// Full access for the system, administrators (the elevated helper) and the user; nobody else.
class PipeSecurity {
public:
    PipeSecurity() {
        const std::wstring sddl = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;" + UserSid() + L")";
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
            Fail(u"could not be opened", ::GetLastError());
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    ~PipeSecurity() { ::LocalFree(descriptor_); }
    PipeSecurity(const PipeSecurity&) = delete;
    PipeSecurity& operator=(const PipeSecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// What an overlapped call (ReadFile, WriteFile, ConnectNamedPipe) came to: the bytes it moved, or
// the system's error number.
struct Outcome {
    DWORD moved = 0;
    DWORD error = ERROR_SUCCESS;
};

// Waits for a call that returned pending. A stop cancels it and raises.
Outcome Finish(HelperChannel::State& state, OVERLAPPED& overlapped) {
    const HANDLE events[] = {state.done.get(), state.stop.get()};
    const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) ::CancelIoEx(state.pipe.get(), &overlapped);
    Outcome outcome;
    if (!::GetOverlappedResult(state.pipe.get(), &overlapped, &outcome.moved, TRUE)) outcome.error = ::GetLastError();
    if (woken != WAIT_OBJECT_0) Stopped();
    return outcome;
}

// Runs an overlapped call to its end.
template <typename Call>
Outcome Transfer(HelperChannel::State& state, Call call) {
    if (::WaitForSingleObject(state.stop.get(), 0) == WAIT_OBJECT_0) Stopped();
    OVERLAPPED overlapped{};
    overlapped.hEvent = state.done.get();
    ::ResetEvent(state.done.get());
    Outcome outcome;
    if (call(&overlapped, &outcome.moved)) return outcome;
    outcome.error = ::GetLastError();
    return outcome.error == ERROR_IO_PENDING ? Finish(state, overlapped) : outcome;
}

}  // namespace

HelperChannel::HelperChannel(std::unique_ptr<State> state) : state_(std::move(state)) {}
HelperChannel::HelperChannel(HelperChannel&&) noexcept = default;
HelperChannel& HelperChannel::operator=(HelperChannel&&) noexcept = default;
HelperChannel::~HelperChannel() = default;

HelperChannel HelperChannel::Listen() {
    auto state = std::make_unique<State>();
    state->name = FromUtf8("\\\\.\\pipe\\vorl-install-" + std::to_string(::GetCurrentProcessId()) + "-" + RandomTag() +
                           RandomTag());
    PipeSecurity security;
    state->pipe = UniqueHandle(::CreateNamedPipeW(
        win32::Wide(state->name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer, kPipeBuffer, 0,
        security.Attributes()));
    if (!state->pipe) Fail(u"could not be opened", ::GetLastError());
    return HelperChannel(std::move(state));
}

// SECURITY_IDENTIFICATION: the window may learn who connected, never act as the administrator.
HelperChannel HelperChannel::Connect(UStringView name, Deadline deadline) {
    auto state = std::make_unique<State>();
    state->name = UString(name);
    if (!name.starts_with(u"\\\\.\\pipe\\vorl-install-"))
        throw EHelperChannelError(u"\"" + UString(name) + u"\" is not the name of a connection.");
    const std::wstring wideName = win32::Wide(name);
    for (;;) {
        state->pipe = UniqueHandle(::CreateFileW(wideName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                                 nullptr));
        if (state->pipe) break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_PIPE_BUSY) Fail(u"could not be made", error);
        if (std::chrono::steady_clock::now() >= deadline) Fail(u"could not be made in time", error);
        ::WaitNamedPipeW(wideName.c_str(), 100);
    }
    return HelperChannel(std::move(state));
}

const UString& HelperChannel::Name() const { return state_->name; }

void HelperChannel::AcceptFrom(std::uint32_t processId) {
    for (;;) {
        const Outcome connected = Transfer(
            *state_, [&](OVERLAPPED* overlapped, DWORD*) { return ::ConnectNamedPipe(state_->pipe.get(), overlapped); });
        if (connected.error != ERROR_SUCCESS && connected.error != ERROR_PIPE_CONNECTED)
            Fail(u"could not be accepted", connected.error);
        ULONG client = 0;
        if (::GetNamedPipeClientProcessId(state_->pipe.get(), &client) && client == processId) return;
        ::DisconnectNamedPipe(state_->pipe.get());
    }
}

std::size_t HelperChannel::Read(std::span<std::byte> buffer) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    const Outcome read = Transfer(*state_, [&](OVERLAPPED* overlapped, DWORD* moved) {
        return ::ReadFile(state_->pipe.get(), buffer.data(), size, moved, overlapped);
    });
    if (read.error == ERROR_BROKEN_PIPE || read.error == ERROR_PIPE_NOT_CONNECTED) return 0;
    if (read.error != ERROR_SUCCESS) Fail(u"broke", read.error);
    return read.moved;
}

void HelperChannel::Write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const Outcome written = Transfer(*state_, [&](OVERLAPPED* overlapped, DWORD* moved) {
            return ::WriteFile(state_->pipe.get(), bytes.data(), size, moved, overlapped);
        });
        if (written.error != ERROR_SUCCESS) Fail(u"broke", written.error);
        bytes = bytes.subspan(written.moved);
    }
}

// The window's end is the pipe's server, which disconnects its client; the helper's end closes.
void HelperChannel::Close() {
    if (!::DisconnectNamedPipe(state_->pipe.get())) state_->pipe = UniqueHandle();
}

// The handle's value goes on the pipe; the helper duplicates it from this process, which it may as
// an administrator. Others may read the file meanwhile, but not change it.
void HelperChannel::SendFile(UStringView path) {
    state_->sentFile = UniqueHandle(::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!state_->sentFile) {
        const int error = static_cast<int>(::GetLastError());
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {path, SystemErrorText(error)}));
    }
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(state_->sentFile.get()));
    std::byte bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i));
    Write(bytes);
}

HandedFile HelperChannel::ReceiveFile() {
    std::byte bytes[8];
    for (std::size_t got = 0; got < sizeof bytes;) {
        const std::size_t n = Read(std::span(bytes).subspan(got));
        if (n == 0) throw EHelperChannelError(u"The window handed over no file.");
        got += n;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::to_integer<std::uint64_t>(bytes[i]) << (8 * i);
    ULONG windowId = 0;
    if (!::GetNamedPipeServerProcessId(state_->pipe.get(), &windowId)) Fail(u"cannot name the window", ::GetLastError());
    const UniqueHandle window(::OpenProcess(PROCESS_DUP_HANDLE, FALSE, windowId));
    HANDLE file = nullptr;
    if (!window || !::DuplicateHandle(window.get(), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)),
                                      ::GetCurrentProcess(), &file, 0, FALSE, DUPLICATE_SAME_ACCESS))
        Fail(u"could not take the file handed over", ::GetLastError());
    UniqueHandle owned(file);
    LARGE_INTEGER size{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size))
        throw EHelperChannelError(u"The window handed over no file of a disk.");
    return HandedFile(reinterpret_cast<std::intptr_t>(owned.Release()), size.QuadPart);
}

HandedFile::HandedFile(HandedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), size_(other.size_), offset_(other.offset_) {}

HandedFile::~HandedFile() {
    if (handle_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// At its own offset: the handle shares its position with the window's.
std::size_t HandedFile::Read(std::span<std::byte> buffer) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset_);
    at.OffsetHigh = static_cast<DWORD>(offset_ >> 32);
    DWORD got = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer.data(), size, &got, &at)) {
        const int error = static_cast<int>(::GetLastError());
        if (error != ERROR_HANDLE_EOF)
            throw EHelperChannelError(u"The file the window handed over cannot be read: " + SystemErrorText(error));
    }
    offset_ += got;
    return got;
}

void HelperChannel::Stop() { ::SetEvent(state_->stop.get()); }

}  // namespace platform
