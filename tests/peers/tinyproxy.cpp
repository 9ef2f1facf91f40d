/*
 * Starts tinyproxy, or on a server shared by the run records the log's current length, so Log()
 * returns only what was logged since this object came.
 */
#include "peers/tinyproxy.h"

#include <stdexcept>
#include <string>

#include "support/temp_prefix.h"

TinyproxyPeer::TinyproxyPeer(std::uint16_t port) {
    if (server_.Shared()) {
        // A shared server stays on its own port, so a request for another port cannot be met.
        if (port && port != server_.Port())
            throw std::runtime_error("the run's tinyproxy is not on port " + std::to_string(port));
        logStart_ = Log().size();
        return;
    }
    server_.Launch(port);
}

std::string TinyproxyPeer::Log() const {
    return ReadWholeFile(server_.Folder() / "tinyproxy.log").substr(logStart_);
}
