#include "peers/nginx.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Single process, in the foreground, everything it writes inside its folder: safe to run as
// root and as anyone else.
constexpr const char* kConfig = R"(daemon off;
master_process off;
worker_processes 1;
pid @DIR@/nginx.pid;
error_log @DIR@/error.log;
events { worker_connections 64; }
http {
    log_format conn '$connection $connection_requests "$request" $status';
    access_log @DIR@/access.log conn;
    client_body_temp_path @DIR@/tmp/body;
    proxy_temp_path @DIR@/tmp/proxy;
    fastcgi_temp_path @DIR@/tmp/fastcgi;
    uwsgi_temp_path @DIR@/tmp/uwsgi;
    scgi_temp_path @DIR@/tmp/scgi;
    types { text/plain txt; text/html html; application/octet-stream exe bin; }
    default_type application/octet-stream;
    keepalive_timeout 60s;
    server {
        listen 127.0.0.1:@PORT@;
        root @DIR@/www;
        location = /moved { return 302 /moved-here.txt; }
    }
}
)";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

NginxPeer::NginxPeer() {
    const fs::path nginx = RequiredProgram("/usr/sbin/nginx", "nginx-light");
    fs::create_directories(folder_.path() / "www");
    fs::create_directories(folder_.path() / "tmp");
    const fs::path log = folder_.path() / "error.log";
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLoopbackPort();
        WriteConfig();
        process_.Start({nginx.string(), "-e", log.string(), "-p", folder_.path().string() + "/", "-c",
                        (folder_.path() / "nginx.conf").string()},
                       folder_.path() / "output.log");
        if (process_.WaitForPort(port_, 10000)) return;
        process_.Stop();
    }
    throw std::runtime_error("nginx did not start:\n" + ReadWholeFile(log) + ReadWholeFile(folder_.path() / "output.log"));
}

void NginxPeer::WriteConfig() const {
    std::string config = Replace(kConfig, "@DIR@", folder_.path().string());
    config = Replace(config, "@PORT@", std::to_string(port_));
    std::ofstream(folder_.path() / "nginx.conf") << config;
}

std::string NginxPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxPeer::Serve(const std::string& name, const std::string& bytes) const {
    const fs::path file = Root() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> NginxPeer::AccessLog(size_t due) const {
    std::vector<std::string> lines;
    for (int wait = 0; wait < 500; ++wait) {
        std::istringstream text(ReadWholeFile(folder_.path() / "access.log"));
        lines.clear();
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        if (lines.size() >= due) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
}
