#include "ui/fltk/xvfb_session.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/temp_prefix.h"

namespace vorl_test {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

}  // namespace

// The server writes its display number, on a line of its own, to its standard output once it
// accepts connections. It goes when this process goes, however that ends: a test killed for taking
// too long leaves no display behind.
XvfbSession::XvfbSession() {
    // -noreset: a server whose last client leaves starts afresh, dropping whoever connects meanwhile.
    const std::vector<std::string> args{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"};
    ProgramOptions options;
    options.endsWithStarter = true;
    server_ = std::make_unique<StartedProgram>("Xvfb", args, folder_.path(), options);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string out;
    while (out.find('\n') == std::string::npos && server_->Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = ReadWholeFile(folder_.path() / "stdout");
    }
    const std::string number = out.substr(0, out.find('\n'));
    if (out.find('\n') == std::string::npos || number.empty())
        throw std::runtime_error("Xvfb did not report a display: is it installed?");
    display_ = ":" + number;
    variable_.emplace("DISPLAY", display_);
}

XvfbSession::~XvfbSession() { server_->Stop(); }

}  // namespace vorl_test
