#include "ui/fltk/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace vorl_test {

namespace {

constexpr int StartTimeoutMs = 20000;

// The server writes its display number into the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    while (poll(&waiting, 1, StartTimeoutMs) == 1) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

XvfbSession::XvfbSession() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const std::string fdText = std::to_string(pipeFds[1]);
    // -noreset: a server whose last client leaves starts afresh, dropping whoever connects meanwhile.
    std::vector<std::string> args{"Xvfb",         "-displayfd", fdText, "-screen",  "0",
                                  "1280x1024x24", "-nolisten",  "tcp",  "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes when this process goes, however it ends: a test killed for taking too
        // long leaves no display behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeFds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid_ < 0) {
        close(pipeFds[0]);
        throw std::runtime_error("Xvfb could not be started");
    }
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not report a display: is it installed?");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbSession::~XvfbSession() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace vorl_test
