#include "peers/peer_server.h"

#include <stdexcept>

#include "peers/peer_process.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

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

void PeerServer::Launch(const std::function<std::vector<std::string>(std::uint16_t port)>& argv, const fs::path& log,
                        std::uint16_t fixedPort) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        state_->port = fixedPort ? fixedPort : FreeLoopbackPort();
        state_->process.Start(argv(state_->port), log);
        if (state_->process.WaitForPort(state_->port, 15000)) return;
        state_->process.Stop();
    }
    throw std::runtime_error(state_->name + " did not start:\n" + ReadWholeFile(log));
}
