/*
 * Helpers for both platform PeerServer sources: checking that a required program is installed, and
 * filling a server's configuration template with its folder and port.
 */
#include "peers/peer_server.h"

#include <stdexcept>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so text that contains from is not replaced
    // again; for example "a@PORT@b" with "8080" gives "a8080b".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

fs::path RequiredProgram(const std::string& path, const std::string& package) {
    if (!fs::exists(path))
        throw std::runtime_error(path + " is missing: install the Debian package " + package +
                                 " (tools/install-deps test does)");
    return path;
}

std::string PeerConfig(const std::string& name, const std::string& folder, std::uint16_t port) {
    const fs::path file = fs::path(VORL_PEERS_DIR) / (name + ".in");
    // The template is read from VORL_PEERS_DIR as <name>.in, for example nginx.in.
    if (!fs::exists(file)) throw std::runtime_error("cannot read " + file.string());
    return Replace(Replace(ReadWholeFile(file), "@DIR@", folder), "@PORT@", std::to_string(port));
}
