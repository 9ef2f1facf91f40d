#include "ui/fltk/event_hook.h"

#include <FL/Fl.H>

#include "ui/fltk/form_peer.h"

namespace ui::fltk {

namespace {

// A key goes to the focused widget's window; while a modal window is up, to that window only.
FormWindow* KeyTarget(Fl_Window* window) {
    if (Fl::grab()) return nullptr;  // an open menu takes the keys
    Fl_Window* target = Fl::focus() ? Fl::focus()->top_window() : window;
    if (Fl::modal() && target != Fl::modal()) return nullptr;
    return dynamic_cast<FormWindow*>(target);
}

}  // namespace

int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD)
        if (FormWindow* target = KeyTarget(window); target && target->Peer().HandleKey()) return 1;
    Fl_Widget_Tracker alive(window);
    const int handled = Fl::handle_(event, window);
    if (auto* form = dynamic_cast<FormWindow*>(alive.widget())) form->Peer().AfterEvent(event);
    if (Fl_Widget* focus = Fl::focus())
        if (auto* focused = dynamic_cast<FormWindow*>(focus->top_window()); focused && focused != alive.widget())
            focused->Peer().AfterEvent(FL_NO_EVENT);
    return handled;
}

}  // namespace ui::fltk
