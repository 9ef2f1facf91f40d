// An abstract local socket: its name lives in no folder, so nobody can put a file of their own in
// its place, and the kernel tells the listener which process connected (SO_PEERCRED).
#include "platform/helper_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/format.h"
#include "platform/paths.h"
#include "platform/posix/unique_fd.h"
#include "platform/random_tag.h"
#include "platform/system_error.h"

namespace platform {

struct HelperChannel::State {
    UString name;
    UniqueFd listener;
    UniqueFd connection;
    UniqueFd stop;  // an eventfd, readable once stopped
};

namespace {

[[noreturn]] void Fail(UStringView what, int error) {
    throw EHelperChannelError(Format(u"The connection to the install helper %s: %s", {what, SystemErrorText(error)}));
}

[[noreturn]] void Stopped() { throw EHelperChannelError(u"The connection to the install helper was stopped."); }

// The socket address of a name "@...": the name without its "@", after a NUL byte.
std::optional<sockaddr_un> AddressOf(UStringView name, socklen_t& length) {
    const std::string bytes = ToUtf8(name);
    sockaddr_un address{};
    if (bytes.size() < 2 || bytes[0] != '@' || bytes.size() > sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, bytes.data() + 1, bytes.size() - 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + bytes.size());
    return address;
}

UniqueFd NewSocket() {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) Fail(u"could not be opened", errno);
    return fd;
}

UniqueFd NewStopEvent() {
    UniqueFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!fd) Fail(u"could not be opened", errno);
    return fd;
}

// Waits until fd is ready for events or the channel is stopped (which raises).
void WaitFor(const HelperChannel::State& state, int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {state.stop.get(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Fail(u"failed", errno);
        }
        if (fds[1].revents) Stopped();
        if (fds[0].revents) return;
    }
}

}  // namespace

HelperChannel::HelperChannel(std::unique_ptr<State> state) : state_(std::move(state)) {}
HelperChannel::HelperChannel(HelperChannel&&) noexcept = default;
HelperChannel& HelperChannel::operator=(HelperChannel&&) noexcept = default;
HelperChannel::~HelperChannel() = default;

HelperChannel HelperChannel::Listen() {
    auto state = std::make_unique<State>();
    state->name = FromUtf8("@vorl-install-" + std::to_string(::getpid()) + "-" + RandomTag() + RandomTag());
    state->listener = NewSocket();
    state->stop = NewStopEvent();
    socklen_t length = 0;
    const auto address = AddressOf(state->name, length);
    if (::bind(state->listener.get(), reinterpret_cast<const sockaddr*>(&*address), length) != 0 ||
        ::listen(state->listener.get(), 1) != 0)
        Fail(u"could not be opened", errno);
    return HelperChannel(std::move(state));
}

HelperChannel HelperChannel::Connect(UStringView name, Deadline deadline) {
    auto state = std::make_unique<State>();
    state->name = UString(name);
    state->stop = NewStopEvent();
    socklen_t length = 0;
    const auto address = AddressOf(name, length);
    if (!address) throw EHelperChannelError(u"\"" + UString(name) + u"\" is not the name of a connection.");
    // The window listens before it starts the helper; a refusal means its queue is taken for now.
    for (;;) {
        state->connection = NewSocket();
        if (::connect(state->connection.get(), reinterpret_cast<const sockaddr*>(&*address), length) == 0) break;
        const int error = errno;
        if (error != EAGAIN && error != ECONNREFUSED && error != EINTR) Fail(u"could not be made", error);
        if (std::chrono::steady_clock::now() >= deadline) Fail(u"could not be made in time", error);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return HelperChannel(std::move(state));
}

const UString& HelperChannel::Name() const { return state_->name; }

void HelperChannel::AcceptFrom(std::uint32_t processId) {
    for (;;) {
        WaitFor(*state_, state_->listener.get(), POLLIN);
        UniqueFd client(::accept4(state_->listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            Fail(u"could not be accepted", errno);
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(client.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            static_cast<std::uint32_t>(peer.pid) == processId) {
            state_->connection = std::move(client);
            state_->listener.Reset();
            return;
        }
    }
}

std::size_t HelperChannel::Read(std::span<std::byte> buffer) {
    for (;;) {
        WaitFor(*state_, state_->connection.get(), POLLIN);
        const ssize_t got = ::recv(state_->connection.get(), buffer.data(), buffer.size(), 0);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR || errno == EAGAIN) continue;
        if (errno == ECONNRESET) return 0;
        Fail(u"broke", errno);
    }
}

void HelperChannel::Write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        WaitFor(*state_, state_->connection.get(), POLLOUT);
        const ssize_t sent = ::send(state_->connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            Fail(u"broke", errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
}

// Opened without waiting, so that a pipe put in the file's place cannot hold the window up.
void HelperChannel::SendFile(UStringView path) {
    const UniqueFd file(::open(MapPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = file ? EINVAL : errno;
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {path, SystemErrorText(error)}));
    }
    char byte = 'f';
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = file.get();
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    for (;;) {
        WaitFor(*state_, state_->connection.get(), POLLOUT);
        if (::sendmsg(state_->connection.get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) return;
        if (errno != EINTR && errno != EAGAIN) Fail(u"broke", errno);
    }
}

// Whatever descriptors come, only one regular file is kept.
HandedFile HelperChannel::ReceiveFile() {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        WaitFor(*state_, state_->connection.get(), POLLIN);
    } while ((got = ::recvmsg(state_->connection.get(), &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT)) < 0 &&
             (errno == EINTR || errno == EAGAIN));
    if (got < 0) Fail(u"broke", errno);
    std::vector<UniqueFd> received;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            received.emplace_back(fd);
        }
    }
    struct stat info {};
    if (got != 1 || received.size() != 1 || (message.msg_flags & MSG_CTRUNC) || ::fstat(received[0].get(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        throw EHelperChannelError(u"The window handed over no file of a disk.");
    return HandedFile(received[0].Release(), info.st_size);
}

HandedFile::HandedFile(HandedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_), offset_(other.offset_) {}

HandedFile::~HandedFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::size_t HandedFile::Read(std::span<std::byte> buffer) {
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), buffer.data(), buffer.size(), offset_);
        if (got >= 0) {
            offset_ += got;
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR)
            throw EHelperChannelError(u"The file the window handed over cannot be read: " + SystemErrorText(errno));
    }
}

void HelperChannel::Close() {
    if (state_->connection) ::shutdown(state_->connection.get(), SHUT_RDWR);
}

void HelperChannel::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(state_->stop.get(), &one, sizeof one);
}

}  // namespace platform
