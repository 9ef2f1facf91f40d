/*
 * On Linux each PeerServer owns its server: a private PeerFolder and a python3 launcher that runs
 * serve_peers.py, started as a StartedProgram in its own process group. Launch picks a port,
 * starts the launcher and polls until the port accepts connections, and it retries on another port
 * when that fails. State stops the process in its destructor body, which runs before any member is
 * destroyed, so the server is gone before the folder and its files are removed.
 */
#include "peers/peer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "peers/loopback_port.h"
#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

const char* const kPython = "/usr/bin/python3";  // the launcher's and Debian's server modules' own
// Launch stops retrying when the launcher exits with this code.
constexpr int kCannotStart = 3;  // the launcher's exit code when no other port would help

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Whether something accepts connections on 127.0.0.1:port before the server ends or the time is up.
bool ComesUp(StartedProgram& server, std::uint16_t port, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        // Running is checked first, so a launcher that died, for example on a port taken
        // meanwhile, fails at once instead of after the full 15 s.
        if (!server.Running()) return false;
        if (Accepts(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

struct PeerServer::State {
    // The folder takes the server's name, so "nginx" gets a folder named vorl-nginx-<random> under
    // the temporary folder.
    explicit State(const std::string& name) : name(name), folder(name) {}
    ~State() {
        if (process) process->Stop();
    }
    std::string name;
    PeerFolder folder;
    std::uint16_t port = 0;
    // The launcher becomes the server, which may start helpers of its own (nginx its workers).
    std::optional<StartedProgram> process;
};

PeerServer::PeerServer(const std::string& name) : state_(std::make_unique<State>(name)) {}

PeerServer::~PeerServer() = default;

bool PeerServer::Shared() const { return false; }

std::uint16_t PeerServer::Port() const { return state_->port; }

const fs::path& PeerServer::Folder() const { return state_->folder.path(); }

// The server runs on the same file system, so a path needs no translation.
std::string PeerServer::ServerPath(const fs::path& below) const { return below.string(); }

void PeerServer::Launch(std::uint16_t fixedPort) {
    if (!fs::exists(kPython))
        throw std::runtime_error(std::string(kPython) + " is missing: install the Debian package python3 "
                                 "(tools/install-deps test does)");
    ProgramOptions options;
    options.log = Folder() / "output.log";
    options.processGroup = true;
    // Up to 5 attempts, because a port from FreeLoopbackPort can be taken by someone else before
    // the server binds it; with a fixedPort every attempt uses that same port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        state_->port = fixedPort ? fixedPort : FreeLoopbackPort();
        // emplace destroys the previous attempt's StartedProgram before it builds the new one.
        state_->process.emplace(kPython,
                                std::vector<std::string>{(fs::path(VORL_PEERS_DIR) / "serve_peers.py").string(), "run",
                                                         state_->name, Folder().string(), std::to_string(state_->port)},
                                fs::path(), options);
        if (ComesUp(*state_->process, state_->port, std::chrono::milliseconds(15000))) return;
        state_->process->Stop();
        // Exit code 3 means another port would not help, so retrying stops; any other failure
        // tries again.
        if (state_->process->ExitCode() == kCannotStart) break;
    }
    // The launcher's output.log is put into the message to show why the server failed.
    throw std::runtime_error(state_->name + " did not start:\n" + ReadWholeFile(options.log));
}
