#include "peers/tinyproxy.h"

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

TinyproxyPeer::TinyproxyPeer() {
    const fs::path folder = server_.Folder();
    if (server_.Shared()) {
        logStart_ = Log().size();
        return;
    }
    const fs::path tinyproxy = RequiredProgram("/usr/bin/tinyproxy", "tinyproxy");
    const fs::path config = folder / "tinyproxy.conf";
    server_.Launch(
        [&](std::uint16_t port) {
            WriteWholeFile(config, PeerConfig("tinyproxy.conf", folder.string(), port));
            // -d keeps it in the foreground, where it can be stopped by its process id.
            return std::vector<std::string>{tinyproxy.string(), "-d", "-c", config.string()};
        },
        folder / "output.log");
}

std::string TinyproxyPeer::Log() const {
    return ReadWholeFile(server_.Folder() / "tinyproxy.log").substr(logStart_);
}
