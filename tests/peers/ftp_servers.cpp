#include "peers/ftp_servers.h"

#include <stdexcept>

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
    if (server_.Shared()) return;
    const fs::path python = RequiredProgram("/usr/bin/python3", "python3-pyftpdlib");
    if (!fs::exists("/usr/lib/python3/dist-packages/pyftpdlib"))
        throw std::runtime_error("pyftpdlib is missing: install the Debian package python3-pyftpdlib");
    server_.Launch(
        [&](std::uint16_t port) {
            return std::vector<std::string>{python.string(), (fs::path(VORL_PEERS_DIR) / "ftp_account_server.py").string(),
                                            std::to_string(port), (folder / "accounts").string()};
        },
        folder / "output.log");
}

std::string PyftpdlibPeer::StoredAsText(const std::string& sent) const {
    std::string stored = sent;
    for (size_t at = stored.find("\r\n"); at != std::string::npos; at = stored.find("\r\n", at + 1)) stored.erase(at, 1);
    return stored;
}

VsftpdPeer::VsftpdPeer() : FtpPeer("vsftpd") {
    if (server_.Shared()) return;
    const fs::path vsftpd = RequiredProgram("/usr/sbin/vsftpd", "vsftpd");
    const fs::path folder = server_.Folder();
    fs::create_directories(folder / "empty");
    // The anonymous root itself must not be writable; uploads go into folders below it.
    fs::permissions(Root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    server_.Launch(
        [&](std::uint16_t port) {
            WriteWholeFile(folder / "vsftpd.conf", PeerConfig("vsftpd.conf", folder.string(), port));
            return std::vector<std::string>{vsftpd.string(), (folder / "vsftpd.conf").string()};
        },
        folder / "output.log");
}
