#include "peers/ftp_servers.h"

#include <fstream>
#include <functional>
#include <stdexcept>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPyftpdlibScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, port, user, password = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPServer(("127.0.0.1", int(port)), FTPHandler).serve_forever()
)";

// In the foreground, as whoever starts it, without a chroot or a sandbox, so that it runs the
// same as root and as anyone else; only loopback, only this folder.
constexpr const char* kVsftpdConfig = R"(listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=@PORT@
background=NO
run_as_launching_user=YES
seccomp_sandbox=NO
anonymous_enable=YES
no_anon_password=NO
anon_root=@DIR@/root
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
local_enable=NO
port_enable=YES
connect_from_port_20=NO
port_promiscuous=NO
secure_chroot_dir=@DIR@/empty
xferlog_enable=NO
log_ftp_protocol=YES
vsftpd_log_file=@DIR@/vsftpd.log
dual_log_enable=NO
check_shell=NO
)";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

FtpPeer::FtpPeer(const std::string& name) : folder_(name) { fs::create_directories(Root()); }

void FtpPeer::Launch(const std::function<std::vector<std::string>(std::uint16_t port)>& argv) {
    const fs::path log = folder_.path() / "output.log";
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLoopbackPort();
        process_.Start(argv(port_), log);
        if (process_.WaitForPort(port_, 10000)) return;
        process_.Stop();
    }
    throw std::runtime_error(Name() + " did not start:\n" + ReadWholeFile(log));
}

PyftpdlibPeer::PyftpdlibPeer(std::string user, std::string password)
    : FtpPeer("pyftpdlib"), user_(std::move(user)), password_(std::move(password)) {
    const fs::path python = RequiredProgram("/usr/bin/python3", "python3-pyftpdlib");
    if (!fs::exists("/usr/lib/python3/dist-packages/pyftpdlib"))
        throw std::runtime_error("pyftpdlib is missing: install the Debian package python3-pyftpdlib");
    std::ofstream(Folder() / "server.py") << kPyftpdlibScript;
    Launch([&](std::uint16_t port) {
        return std::vector<std::string>{python.string(), (Folder() / "server.py").string(), Root().string(),
                                        std::to_string(port), user_, password_};
    });
}

std::string PyftpdlibPeer::StoredAsText(const std::string& sent) const { return Replace(sent, "\r\n", "\n"); }

VsftpdPeer::VsftpdPeer() : FtpPeer("vsftpd") {
    const fs::path vsftpd = RequiredProgram("/usr/sbin/vsftpd", "vsftpd");
    fs::create_directories(Folder() / "empty");
    // The anonymous root itself must not be writable; uploads go into folders below it.
    fs::permissions(Root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    Launch([&](std::uint16_t port) {
        const std::string config = Replace(Replace(kVsftpdConfig, "@DIR@", Folder().string()), "@PORT@",
                                           std::to_string(port));
        std::ofstream(Folder() / "vsftpd.conf") << config;
        return std::vector<std::string>{vsftpd.string(), (Folder() / "vsftpd.conf").string()};
    });
}
