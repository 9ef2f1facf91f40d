/*
 * Shows a progress bar with FLTK's progress widget. The sunken box, light trough and green fill
 * are set once, at construction. Of the detail changes, only a position change pushes the bar's
 * range and position into the widget, as floats.
 */
#include <FL/Fl_Progress.H>

#include "ui/comctrls.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

namespace {

// The colours of the system's bar: a green fill in a light trough.
const Fl_Color Trough = fl_rgb_color(0xE6, 0xE6, 0xE6);
const Fl_Color Fill = fl_rgb_color(0x06, 0xB0, 0x25);

// The progress bar.
class ProgressPeer : public FltkPeer {
public:
    ProgressPeer(TProgressBar& bar, Toolkit& toolkit)
        : FltkPeer(bar, toolkit, MakeWidget<Tagged<Fl_Progress>>(bar, 0, 0, 0, 0)), bar_(bar) {
        Widget()->box(FL_THIN_DOWN_BOX);
        Widget()->color(Trough);
        Widget()->selection_color(Fill);
    }

protected:
    // Min and Max are copied again with every position, so a changed range shows from the next
    // position change.
    void ShowDetail(Change what) override {
        if (what != Change::Position) return;
        auto* progress = static_cast<Fl_Progress*>(Widget());
        progress->minimum(static_cast<float>(bar_.Min));
        progress->maximum(static_cast<float>(bar_.Max));
        progress->value(static_cast<float>(bar_.Position()));
    }

private:
    TProgressBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::ProgressBar(TProgressBar& bar) { return std::make_unique<ProgressPeer>(bar, *this); }

}  // namespace ui::fltk
