/*
 * Runs one child program in a process group of its own, with its output appended to a log, and
 * stops it with SIGTERM and then SIGKILL. Running() is the one place that reaps an ended child
 * without blocking and records its exit code, and WaitForPort and Stop both poll through it. A
 * pid_ of -1 or less means there is no child.
 */
#include "peers/peer_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The peer's whole process group, which it leads, in case it has started helpers of its own.
void Signal(pid_t pid, int signal) {
    // A negative pid signals the whole group the child leads; if the child has not yet called
    // setpgid there is no such group, so the child alone is signalled.
    if (::kill(-pid, signal) != 0) ::kill(pid, signal);
}

}  // namespace

void PeerProcess::Start(const std::vector<std::string>& argv, const fs::path& log) {
    // An earlier child still running is stopped first, so an object holds at most one child.
    Stop();
    exitCode_ = -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // O_CLOEXEC keeps this descriptor out of other programs; the dup2 copies made in the child
    // lose the flag, so the started program still writes to the log.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error("cannot create " + log.string());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid_ < 0) throw std::runtime_error("fork failed");
}

bool PeerProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    // A child ended by a signal leaves exitCode_ at -1; in every case pid_ drops to -1, so the
    // child is reaped only once.
    if (ended == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    pid_ = -1;
    return false;
}

bool PeerProcess::WaitForPort(std::uint16_t port, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Running()) return false;
        if (Accepts(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void PeerProcess::Stop() {
    if (pid_ <= 0) return;
    Signal(pid_, SIGTERM);
    // Up to 300 polls of 10 ms, about 3 s, for SIGTERM to work before the group is killed.
    for (int i = 0; i < 300 && Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (pid_ > 0) {
        Signal(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}
