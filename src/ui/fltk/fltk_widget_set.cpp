#include "ui/native_widget_set.h"

#include <X11/Xlib.h>

#include <memory>

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>

#include "base/exception.h"
#include "ui/application.h"
#include "ui/fltk/event_hook.h"
#include "ui/fltk/file_dialog.h"
#include "ui/fltk/fltk_text.h"
#include "ui/fltk/form_peer.h"
#include "ui/fltk/text_measure.h"
#include "ui/fltk/toolkit.h"
#include "ui/form.h"
#include "ui/peer_factory.h"

namespace ui {

namespace {

using fltk::FormPeer;

// FLTK ends the process when it cannot open the display; the program would rather say why. The
// connection opened here is the one FLTK keeps: a server whose last client leaves may reset.
void OpenDisplay() {
    if (fl_display) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        if (!name || !*name) throw Exception(u"No display is set: DISPLAY is empty");
        throw Exception(u"Cannot open the display \"" + FromUtf8(name) + u"\"");
    }
    fl_open_display(display);
}

// The look of the system's windows: a flat light grey face, white edit boxes, dark text.
void SetLook() {
    Fl::scheme("gtk+");
    Fl::background(0xF0, 0xF0, 0xF0);
    Fl::background2(0xFF, 0xFF, 0xFF);
    Fl::foreground(0x00, 0x00, 0x00);
    Fl::set_color(FL_SELECTION_COLOR, 0x33, 0x99, 0xFF);
    Fl::visible_focus(1);
    // Hints go to the status bar; only a control that asks for it shows its hint as a tooltip.
    Fl_Tooltip::enable();
}

// What a person does at the keyboard and the mouse, the window manager's close request included.
bool IsUserInput(int event) {
    switch (event) {
    case FL_PUSH: case FL_RELEASE: case FL_DRAG: case FL_MOVE: case FL_ENTER: case FL_LEAVE:
    case FL_MOUSEWHEEL: case FL_KEYDOWN: case FL_KEYUP: case FL_SHORTCUT: case FL_CLOSE:
    case FL_DND_ENTER: case FL_DND_DRAG: case FL_DND_LEAVE: case FL_DND_RELEASE: case FL_PASTE:
        return true;
    default:
        return false;
    }
}

int DispatchAllButInput(int event, Fl_Window* window) {
    return IsUserInput(event) ? 1 : fltk::DispatchEvent(event, window);
}

// Drops the user's input while it lives; exposures and everything else go on as usual.
class InputDropped {
public:
    InputDropped() { Fl::event_dispatch(DispatchAllButInput); }
    ~InputDropped() { Fl::event_dispatch(fltk::DispatchEvent); }
    InputDropped(const InputDropped&) = delete;
    InputDropped& operator=(const InputDropped&) = delete;
};

class FltkWidgetSet : public WidgetSet {
public:
    FltkWidgetSet() {
        OpenDisplay();
        SetLook();
        Fl::event_dispatch(fltk::DispatchEvent);
    }
    ~FltkWidgetSet() override { Fl::event_dispatch(nullptr); }

    void ShowForm(TForm& form) override {
        EnsurePeers(form, kit_);
        if (FormPeer* peer = FormPeer::Of(form)) peer->Show();
    }
    void HideForm(TForm& form) override {
        if (FormPeer* peer = FormPeer::Of(form)) peer->Hide();
    }

    void RunMessageLoop(TApplication& application) override {
        while (!application.Terminated() && Fl::first_window()) Fl::wait();
    }

    // The window itself keeps the other windows from input (FLTK's modal window).
    void RunModal(TForm& form) override {
        form.Show();
        while (form.ModalResult() == mrNone && !Application().Terminated() && WindowShown(form)) Fl::wait();
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    }

    // The form is shown as FLTK's modal window, so only it takes input while the work goes on.
    void RunWhileWaiting(TForm&, const std::function<bool()>& finished) override {
        Fl::flush();
        while (!finished()) Fl::wait(0.02);
    }

    // Fl::wait handles the X server's events, and so the exposures, and redraws what is damaged.
    void PaintWhileWaiting(const std::function<bool()>& finished) override {
        const InputDropped dropped;
        Fl::flush();
        while (!finished()) Fl::wait(0.02);
    }

    void SetCursor(TCursor cursor) override {
        for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
            window->cursor(fltk::PointerOf(cursor));
        Fl::flush();
    }

    TSize TextExtent(const TFont& font, UStringView text) override { return fltk::MeasureText(kit_.fonts, font, text); }
    TTextMetric TextMetrics(const TFont& font) override { return fltk::MeasureFont(kit_.fonts, font); }
    TSize WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) override {
        return fltk::MeasureWrappedText(kit_.fonts, font, text, maxWidth);
    }
    TSize ScreenSize() override { return {Fl::w(), Fl::h()}; }
    TEditBoxLayout DefaultEditBox(const TFont& font) override { return fltk::MeasureEditBox(kit_.fonts, font); }

    // The X window; 0 while the form has none.
    std::uintptr_t WindowHandle(const TForm& form) override {
        Fl_Window* window = fltk::WindowOf(form);
        return window && window->shown() ? static_cast<std::uintptr_t>(fl_xid(window)) : 0;
    }

    // FLTK 1.3 hands out the clipboard only to a widget, and later: what this process copied
    // last is what it knows.
    UString ClipboardText() override { return clipboard_; }
    void SetClipboardText(UStringView text) override {
        clipboard_ = UString(text);
        const std::string utf8 = fltk::ToFltk(text);
        Fl::copy(utf8.c_str(), static_cast<int>(utf8.size()), 1);
    }

    bool ExecuteFileDialog(TFileDialog& dialog) override { return fltk::RunFileDialog(dialog); }

private:
    static bool WindowShown(const TForm& form) {
        Fl_Window* window = fltk::WindowOf(form);
        return window && window->shown();
    }

    fltk::Toolkit kit_;
    UString clipboard_;
};

}  // namespace

std::unique_ptr<WidgetSet> CreateNativeWidgetSet() { return std::make_unique<FltkWidgetSet>(); }

}  // namespace ui
