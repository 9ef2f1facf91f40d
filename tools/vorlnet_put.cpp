// vorlnet put FILE ftp://USER[:PASSWORD]@HOST[:PORT]/FOLDER [-v]
//
// Uploads one file with the updater's own FTP client and the exchange "Post Version Date" uses
// (connect, change to FOLDER, store the file under its own name, disconnect), so a publisher can
// check an FTP account before posting. -v prints the control exchange, the password masked.
#include "vorlnet_put.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "network/net_ftp.h"
#include "vorlnet_failure.h"

namespace {

constexpr const char* kUsage = "usage: vorlnet put FILE ftp://USER[:PASSWORD]@HOST[:PORT]/FOLDER [-v]\n";
static_assert(std::string_view(kPutUsage).ends_with(std::string_view(kUsage).substr(6)));

struct Target {
    std::string user;
    std::string password;
    std::string host;
    std::uint16_t port = 21;
    std::string folder;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%40" and the like, so that a password may hold "@", ":" or "/".
std::optional<std::string> PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
        out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        i += 2;
    }
    return out;
}

std::optional<std::uint16_t> PortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int port = std::stoi(text);
    if (port < 1 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

std::optional<Target> ParseTarget(const std::string& url) {
    const std::string scheme = "ftp://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    Target target;
    if (slash != std::string::npos) target.folder = rest.substr(slash + 1);
    const std::size_t at = authority.rfind('@');
    if (at == std::string::npos) return std::nullopt;
    const std::string userInfo = authority.substr(0, at);
    const std::size_t colon = userInfo.find(':');
    const auto user = PercentDecoded(userInfo.substr(0, colon));
    const auto password = PercentDecoded(colon == std::string::npos ? "" : userInfo.substr(colon + 1));
    const auto folder = PercentDecoded(target.folder);
    if (!user || user->empty() || !password || !folder) return std::nullopt;
    target.user = *user;
    target.password = *password;
    target.folder = *folder;
    std::string hostPort = authority.substr(at + 1);
    const std::size_t portColon = hostPort.rfind(':');
    if (portColon != std::string::npos && hostPort.find(']', portColon) == std::string::npos) {
        const auto port = PortNumber(hostPort.substr(portColon + 1));
        if (!port) return std::nullopt;
        target.port = *port;
        hostPort.resize(portColon);
    }
    if (hostPort.empty()) return std::nullopt;
    target.host = hostPort;
    return target;
}

void TraceExchange(TNetFTP& ftp) {
    ftp.OnTrace = [](TNetTraceDirection direction, UStringView line) {
        const bool sent = direction == TNetTraceDirection::Sent;
        const std::string text = sent && line.starts_with(u"PASS ") ? "PASS ****" : ToUtf8(line);
        std::fprintf(stderr, "%s %s\n", sent ? ">" : "<", text.c_str());
    };
}

void Upload(const std::string& file, const Target& target, bool verbose) {
    TNetFTP ftp;
    ftp.Host = FromUtf8(target.host);
    ftp.Port = target.port;
    ftp.Username = FromUtf8(target.user);
    ftp.Password = FromUtf8(target.password);
    if (verbose) TraceExchange(ftp);
    ftp.Connect();
    if (!target.folder.empty()) ftp.ChangeDir(FromUtf8(target.folder));
    ftp.Put(FromUtf8(file), u"", false, -1);
    ftp.Disconnect();
}

}  // namespace

int RunPut(int argc, char** argv) {
    bool verbose = false;
    std::vector<std::string> operands;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") verbose = true;
        else operands.push_back(arg);
    }
    const auto target = operands.size() == 2 ? ParseTarget(operands[1]) : std::nullopt;
    if (!target) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        Upload(operands[0], *target, verbose);
        return 0;
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
}
