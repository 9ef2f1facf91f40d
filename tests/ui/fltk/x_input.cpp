#include "ui/fltk/x_input.h"

#include <spawn.h>
#include <sys/wait.h>

#include <FL/Fl.H>
#include <FL/x.H>

extern char** environ;

namespace vorl_test {

namespace {

constexpr int SettleRounds = 5;
constexpr double Tick = 0.02;

}  // namespace

pid_t StartXdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool FinishXdotool(pid_t pid) {
    if (pid <= 0) return false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) Fl::wait(Tick);
    Settle();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunXdotool(const std::vector<std::string>& args) { FinishXdotool(StartXdotool(args)); }

void Settle() {
    for (int round = 0; round < SettleRounds; ++round) {
        XSync(fl_display, False);
        Fl::wait(Tick);
    }
}

std::string WindowId(Fl_Window& window) { return std::to_string(fl_xid(&window)); }

void FocusWindow(Fl_Window& window) {
    XSetInputFocus(fl_display, fl_xid(&window), RevertToParent, CurrentTime);
    Settle();
}

void SendCloseRequest(Fl_Window& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(&window);
    event.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, fl_xid(&window), False, NoEventMask, &event);
    XFlush(fl_display);
}

void PressCloseBox(Fl_Window& window) {
    SendCloseRequest(window);
    Settle();
}

}  // namespace vorl_test
