/*
 * Drives the X server as a person would, then waits for this process to catch up. xdotool runs as
 * a child program while FLTK's loop keeps handling events. Settle then syncs with the server and
 * pumps a few more short rounds, so that anything still queued is handled before a test checks it.
 */
#include "ui/fltk/x_input.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace vorl_test {

namespace {

constexpr int SettleRounds = 5;
constexpr double Tick = 0.02;

}  // namespace

// Its messages, if any, go where the test's own go.
std::unique_ptr<StartedProgram> StartXdotool(const std::vector<std::string>& args) {
    return std::make_unique<StartedProgram>("xdotool", args, std::filesystem::path());
}

// Polls in short waits instead of blocking, so the windows handle the input xdotool causes while
// it runs; a nonzero exit counts as failure.
bool FinishXdotool(StartedProgram& xdotool) {
    while (xdotool.Running()) Fl::wait(Tick);
    Settle();
    return xdotool.ExitCode() == 0;
}

void RunXdotool(const std::vector<std::string>& args) { FinishXdotool(*StartXdotool(args)); }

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
