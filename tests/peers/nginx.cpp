#include "peers/nginx.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "peers/peer_folder.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

NginxPeer::NginxPeer() {
    const fs::path folder = server_.Folder();
    if (server_.Shared()) {
        EmptyFolder(Root());
        logStart_ = ReadWholeFile(folder / "access.log").size();
        return;
    }
    server_.Launch();
}

std::string NginxPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

void NginxPeer::Serve(const std::string& name, const std::string& bytes) const {
    const fs::path file = Root() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> NginxPeer::AccessLog(size_t due) const {
    std::vector<std::string> lines;
    for (int wait = 0; wait < 500; ++wait) {
        std::istringstream text(ReadWholeFile(server_.Folder() / "access.log").substr(logStart_));
        lines.clear();
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        if (lines.size() >= due) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
}
