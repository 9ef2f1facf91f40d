/*
 * Sets extended window-manager hints through Xlib for FLTK windows. MarkAsToolWindow replaces the
 * window's type property with the utility type, and KeepAbove sends a client message to the root
 * window asking for the above state. Both return early until the window is shown, because before
 * that there is no X window to name. Both flush so the request goes out at once.
 */
#include "ui/fltk/x11_window_hints.h"

#include <FL/x.H>

namespace ui::fltk {

namespace {

// False lets the server create the atom if it does not have it yet.
Atom AtomOf(const char* name) { return XInternAtom(fl_display, name, False); }

}  // namespace

void MarkAsToolWindow(Fl_Window& window) {
    if (!window.shown()) return;
    const Atom utility = AtomOf("_NET_WM_WINDOW_TYPE_UTILITY");
    XChangeProperty(fl_display, fl_xid(&window), AtomOf("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&utility), 1);
    XFlush(fl_display);
}

// A mapped window asks the manager through the root window, as the window-manager hints say.
void KeepAbove(Fl_Window& window) {
    if (!window.shown()) return;
    // In the state message, 1 in l[0] adds the state instead of removing or toggling it, and 1 in
    // l[3] marks the request as coming from a normal application.
    constexpr long Add = 1, NormalSource = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(&window);
    event.xclient.message_type = AtomOf("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = Add;
    event.xclient.data.l[1] = static_cast<long>(AtomOf("_NET_WM_STATE_ABOVE"));
    event.xclient.data.l[3] = NormalSource;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(fl_display);
}

}  // namespace ui::fltk
