#include "peers/tinyproxy.h"

#include <fstream>
#include <stdexcept>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

TinyproxyPeer::TinyproxyPeer(std::uint16_t port) {
    const fs::path tinyproxy = RequiredProgram("/usr/bin/tinyproxy", "tinyproxy");
    const fs::path config = folder_.path() / "tinyproxy.conf";
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = port ? port : FreeLoopbackPort();
        std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\n"
                              << "MaxClients 16\nLogLevel Info\nDisableViaHeader Yes\n"
                              << "LogFile \"" << (folder_.path() / "tinyproxy.log").string() << "\"\n"
                              << "PidFile \"" << (folder_.path() / "tinyproxy.pid").string() << "\"\n";
        // -d keeps it in the foreground, where it can be stopped by its process id.
        process_.Start({tinyproxy.string(), "-d", "-c", config.string()}, folder_.path() / "output.log");
        if (process_.WaitForPort(port_, 10000)) return;
        process_.Stop();
    }
    throw std::runtime_error("tinyproxy did not start:\n" + ReadWholeFile(folder_.path() / "output.log") + Log());
}

std::string TinyproxyPeer::Log() const { return ReadWholeFile(folder_.path() / "tinyproxy.log"); }
