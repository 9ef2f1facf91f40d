#include "peers/ftp_servers.h"

#include "peers/peer_folder.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

FtpPeer::FtpPeer(const std::string& name) : server_(name) {
    if (server_.Shared()) EmptyFolder(Root());
    else fs::create_directories(Root());
}

// The account is in a file the server reads at every login, so a shared server takes the account
// of whichever object uses it.
PyftpdlibPeer::PyftpdlibPeer(std::string user, std::string password, const fs::path& home)
    : FtpPeer("pyftpdlib"), user_(std::move(user)), password_(std::move(password)) {
    const fs::path folder = server_.Folder();
    WriteWholeFile(folder / "accounts",
                   user_ + "\t" + password_ + "\t" + server_.ServerPath(home.empty() ? Root() : home) + "\n");
    if (!server_.Shared()) server_.Launch();
}

std::string PyftpdlibPeer::StoredAsText(const std::string& sent) const {
    std::string stored = sent;
    for (size_t at = stored.find("\r\n"); at != std::string::npos; at = stored.find("\r\n", at + 1)) stored.erase(at, 1);
    return stored;
}

VsftpdPeer::VsftpdPeer() : FtpPeer("vsftpd") {
    if (!server_.Shared()) server_.Launch();
}
