/*
 * On Windows a PeerServer attaches to a server that the Linux side started for the whole run. The
 * constructor parses VORL_PEER_<NAME>=PORT:FOLDER and keeps both the Linux folder and wine's view
 * of it on drive Z:. This object neither starts nor stops anything, so Shared is true and Launch
 * throws.
 */
#include "peers/peer_server.h"

#include <cstdlib>
#include <stdexcept>

#include "base/ustring.h"

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are upper-cased, so "nginx" looks up VORL_PEER_NGINX whatever the locale.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

struct PeerServer::State {
    std::uint16_t port = 0;
    std::string serverFolder;  // the Linux path
    fs::path folder;           // the same folder on wine's drive Z:, its view of the whole file system
};

PeerServer::PeerServer(const std::string& name) : state_(std::make_unique<State>()) {
    const std::string variable = "VORL_PEER_" + Upper(name);
    const char* announced = std::getenv(variable.c_str());
    const std::string value = announced ? announced : "";
    const size_t colon = value.find(':');
    char* end = nullptr;
    // strtoul stops at the first character that is not a digit, and the checks below require that
    // stop to be exactly the colon, a port from 1 to 65535 and a folder that starts with '/'. For
    // example "8080:/tmp/x" gives port 8080 and folder "/tmp/x", while "8080x:/tmp", "8080:" and
    // an unset variable throw.
    const unsigned long port = colon == std::string::npos ? 0 : std::strtoul(value.c_str(), &end, 10);
    if (port == 0 || port > 65535 || end != value.c_str() + colon || value.size() < colon + 2 || value[colon + 1] != '/')
        throw std::runtime_error(name + " is not announced: the Windows test program uses the servers the Linux side "
                                 "starts, run it through tests/peers/serve_peers.py (ctest does), which sets " +
                                 variable + "=PORT:FOLDER" + (announced ? " (it is \"" + value + "\")" : ""));
    state_->port = static_cast<std::uint16_t>(port);
    state_->serverFolder = value.substr(colon + 1);
    // For example "/tmp/x" becomes "Z:/tmp/x".
    state_->folder = fs::path(FromUtf8("Z:" + state_->serverFolder));
}

PeerServer::~PeerServer() = default;

bool PeerServer::Shared() const { return true; }

std::uint16_t PeerServer::Port() const { return state_->port; }

const fs::path& PeerServer::Folder() const { return state_->folder; }

std::string PeerServer::ServerPath(const fs::path& below) const {
    // The path is made relative to the Z: folder and appended to the Linux folder with forward
    // slashes, so Z:/tmp/x/www/a becomes /tmp/x/www/a.
    return state_->serverFolder + "/" + ToUtf8(below.lexically_relative(state_->folder).generic_u16string());
}

void PeerServer::Launch(std::uint16_t) {
    throw std::logic_error("a shared server is started by the Linux side");
}
