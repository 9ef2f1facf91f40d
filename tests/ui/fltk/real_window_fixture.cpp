/*
 * Drives the sample window through the X server as a person would. The constructor runs
 * InitializeApplication before CreateForm makes the SampleForm. Show puts the window up and gives
 * it the keyboard. MoveTo, Click, Keys and Type send pointer moves, clicks and keys with xdotool.
 * WidgetOfControl finds a control's FLTK widget through its peer.
 */
#include "ui/fltk/real_window_fixture.h"

#include "ProgramSetup.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/native_widget_set.h"
#include "ui/fltk/form_peer.h"
#include "ui/fltk/x_input.h"

namespace vorl_test {

// The application as the program sets it up, with a sample window in place of the main window.
RealWindowTest::RealWindowTest()
    : application_(ui::CreateNativeWidgetSet()),
      form_((InitializeApplication(application_), application_.CreateForm<SampleForm>())) {}

void RealWindowTest::Show() {
    form_.Show();
    Settle();
    FocusWindow(Window());
}

Fl_Window& RealWindowTest::Window() const { return *ui::fltk::WindowOf(form_); }

// A control whose peer is not an FltkPeer, or that has no peer yet, gives null.
Fl_Widget* RealWindowTest::WidgetOfControl(const ui::TControl& control) {
    auto* peer = dynamic_cast<ui::fltk::FltkPeer*>(control.Peer());
    return peer ? peer->Widget() : nullptr;
}

// The target is the widget's middle in window coordinates: a widget at x 10 and 150 wide gets x
// 85.
void RealWindowTest::MoveTo(const ui::TControl& control) {
    const Fl_Widget* widget = WidgetOf(control);
    RunXdotool({"mousemove", "--window", WindowId(Window()), std::to_string(widget->x() + widget->w() / 2),
                std::to_string(widget->y() + widget->h() / 2)});
}

// The click is a separate xdotool run after the move, so it lands where MoveTo left the pointer.
void RealWindowTest::Click(const ui::TControl& control) {
    MoveTo(control);
    RunXdotool({"click", "1"});
}

void RealWindowTest::Keys(const std::vector<std::string>& keys) {
    // Keys go 40 ms apart, so each one reaches the window on its own.
    std::vector<std::string> args{"key", "--delay", "40"};
    args.insert(args.end(), keys.begin(), keys.end());
    RunXdotool(args);
}

void RealWindowTest::Type(const std::string& text) { RunXdotool({"type", "--delay", "20", text}); }

}  // namespace vorl_test
