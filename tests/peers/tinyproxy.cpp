#include "peers/tinyproxy.h"

#include <stdexcept>
#include <string>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

TinyproxyPeer::TinyproxyPeer(std::uint16_t port) {
    const fs::path folder = server_.Folder();
    if (server_.Shared()) {
        if (port && port != server_.Port())
            throw std::runtime_error("the run's tinyproxy is not on port " + std::to_string(port));
        logStart_ = Log().size();
        return;
    }
    const fs::path tinyproxy = RequiredProgram("/usr/bin/tinyproxy", "tinyproxy");
    const fs::path config = folder / "tinyproxy.conf";
    server_.Launch(
        [&](std::uint16_t chosen) {
            WriteWholeFile(config, PeerConfig("tinyproxy.conf", folder.string(), chosen));
            // -d keeps it in the foreground, where it can be stopped by its process id.
            return std::vector<std::string>{tinyproxy.string(), "-d", "-c", config.string()};
        },
        folder / "output.log", port);
}

std::string TinyproxyPeer::Log() const {
    return ReadWholeFile(server_.Folder() / "tinyproxy.log").substr(logStart_);
}
