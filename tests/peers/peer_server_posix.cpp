#include "peers/peer_server.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "peers/peer_process.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

const char* const kPython = "/usr/bin/python3";  // the launcher's and Debian's server modules' own
constexpr int kCannotStart = 3;  // the launcher's exit code when no other port would help

}  // namespace

struct PeerServer::State {
    explicit State(const std::string& name) : name(name), folder(name) {}
    std::string name;
    PeerFolder folder;
    std::uint16_t port = 0;
    PeerProcess process;
};

PeerServer::PeerServer(const std::string& name) : state_(std::make_unique<State>(name)) {}

PeerServer::~PeerServer() = default;

bool PeerServer::Shared() const { return false; }

std::uint16_t PeerServer::Port() const { return state_->port; }

const fs::path& PeerServer::Folder() const { return state_->folder.path(); }

std::string PeerServer::ServerPath(const fs::path& below) const { return below.string(); }

void PeerServer::Launch(std::uint16_t fixedPort) {
    if (!fs::exists(kPython))
        throw std::runtime_error(std::string(kPython) + " is missing: install the Debian package python3 "
                                 "(tools/install-deps test does)");
    const fs::path log = Folder() / "output.log";
    for (int attempt = 0; attempt < 5; ++attempt) {
        state_->port = fixedPort ? fixedPort : FreeLoopbackPort();
        state_->process.Start({kPython, (fs::path(VORL_PEERS_DIR) / "serve_peers.py").string(), "run", state_->name,
                               Folder().string(), std::to_string(state_->port)},
                              log);
        if (state_->process.WaitForPort(state_->port, 15000)) return;
        state_->process.Stop();
        if (state_->process.ExitCode() == kCannotStart) break;
    }
    throw std::runtime_error(state_->name + " did not start:\n" + ReadWholeFile(log));
}
