// vorlnet get URL [-o FILE] [--proxy HOST:PORT]
// vorlnet put FILE ftp://USER[:PASSWORD]@HOST[:PORT]/FOLDER [-v] [--ascii] (vorlnet_put.cpp)
// vorlnet sign KEY.pem FILE..., vorlnet verify FILE [--key PUBLIC.pem] (vorlnet_sign.cpp)
//
// Fetches one address with the updater's own HTTP client and settings, so an administrator can
// check a workstation's proxy and update server the way the updater will meet them. The body is
// written (to FILE, else to standard output) only once the whole of it has arrived; a failure
// prints the message the updater would log and exits with 1.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/strutils.h"
#include "network/download_stream.h"
#include "network/net_http.h"
#include "network/save_download.h"
#include "platform/files.h"
#include "platform/process.h"
#include "vorlnet_mail.h"
#include "vorlnet_put.h"
#include "vorlnet_sign.h"
#include "vorlnet_terminal.h"

namespace {

struct Options {
    std::string url;
    std::optional<std::string> output;
    std::optional<std::string> proxy;
};

constexpr const char* kUsage = "usage: vorlnet get URL [-o FILE] [--proxy HOST:PORT]\n";

std::optional<Options> ParseArguments(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "get") return std::nullopt;
    Options options;
    options.url = argv[2];
    for (int i = 3; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        if (flag == "-o") options.output = argv[i + 1];
        else if (flag == "--proxy") options.proxy = argv[i + 1];
        else return std::nullopt;
    }
    return options;
}

// HOST:PORT, split at the last ":" so that "[::1]:3128" keeps its brackets. The port is read
// as the main window reads its proxy port field.
void ApplyProxy(TNetHTTP& http, const std::string& proxy) {
    const size_t colon = proxy.rfind(':');
    const UString host = FromUtf8(proxy.substr(0, colon));
    const UString port = colon == std::string::npos ? UString() : FromUtf8(proxy.substr(colon + 1));
    http.ProxyParams.ProxyServer = host;
    http.ProxyParams.ProxyPort = StrToInt(port);
}

// One line on the terminal, redrawn at most ten times a second so that printing never slows
// the transfer.
class ProgressLine {
public:
    explicit ProgressLine(TNetHTTP& http) : http_(http) {}

    void Show(std::int64_t count, bool force) {
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const std::int64_t total = http_.Response.ContentLength;
        if (total > 0)
            std::fprintf(stderr, "\r%lld of %lld bytes (%lld%%)", static_cast<long long>(count),
                         static_cast<long long>(total), static_cast<long long>(100 * count / total));
        else
            std::fprintf(stderr, "\r%lld bytes", static_cast<long long>(count));
        std::fflush(stderr);
        shown_ = true;
    }
    void Finish() {
        if (shown_) std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    TNetHTTP& http_;
    std::chrono::steady_clock::time_point last_{};
    bool shown_ = false;
};

void WatchProgress(TNetHTTP& http, ProgressLine& line) {
    http.OnWork = [&line](TNetComponent&, TWorkMode, std::int64_t count) { line.Show(count, false); };
    http.OnWorkEnd = [&line, &http](TNetComponent&, TWorkMode) {
        if (http.Response.ContentStream) line.Show(http.Response.ContentStream->Position(), true);
        line.Finish();
    };
}

bool WriteToStandardOutput(TDownloadStream& body) {
    body.SetPosition(0);
    std::vector<std::byte> piece(TDownloadStream::kStageSize);
    for (std::size_t n = body.Read(piece); n > 0; n = body.Read(piece))
        if (std::fwrite(piece.data(), 1, n, stdout) != n) return false;
    return std::fflush(stdout) == 0;
}

int Fetch(const Options& options) {
    TNetHTTP http;
    ProgressLine line(http);
    if (options.proxy) ApplyProxy(http, *options.proxy);
    if (platform::StandardErrorIsTerminal()) WatchProgress(http, line);
    TDownloadStream body;
    http.Get(FromUtf8(options.url), body);
    if (options.output) {
        SaveDownload(body, FromUtf8(*options.output));
    } else if (!WriteToStandardOutput(body)) {
        std::fputs("vorlnet: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareProcess();
    if (argc >= 2 && std::string(argv[1]) == "mail") return RunMail(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "put") return RunPut(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "sign") return RunSign(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "verify") return RunVerify(argc, argv);
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        if (argc < 2 || std::string(argv[1]) != "get") {
            std::fputs(kPutUsage, stderr);
            std::fputs(kSignUsage, stderr);
        }
        return 2;
    }
    return ReportingFailures([&] { return Fetch(*options); });
}
