#include <string>

#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "ui/comctrls.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

namespace {

constexpr int TextIndent = 4;

// The text is the widget's label, drawn here rather than by FLTK: no "@" symbols.
class StatusBarWidget : public Tagged<Fl_Widget> {
public:
    explicit StatusBarWidget(TStatusBar& bar) : Tagged<Fl_Widget>(bar, 0, 0, 0, 0) { box(FL_FLAT_BOX); }
    void SetText(const std::string& text) {
        copy_label(text.c_str());
        redraw();
    }

protected:
    void draw() override {
        draw_box(FL_FLAT_BOX, color());
        fl_color(fl_darker(color()));
        fl_xyline(x(), y(), x() + w() - 1);
        fl_font(labelfont(), labelsize());
        fl_color(labelcolor());
        fl_push_clip(x(), y(), w(), h());
        fl_draw(label() ? label() : "", x() + TextIndent, y() + 1, w() - 2 * TextIndent, h() - 1, FL_ALIGN_LEFT | FL_ALIGN_INSIDE,
                nullptr, 0);
        fl_pop_clip();
    }
};

// The status bar: docked along the bottom of its window whatever its bounds say, with its one
// simple panel's text at the left.
class StatusBarPeer : public FltkPeer {
public:
    StatusBarPeer(TStatusBar& bar, Toolkit& toolkit) : FltkPeer(bar, toolkit, MakeWidget<StatusBarWidget>(bar)), bar_(bar) {}

protected:
    TRect Placement() const override {
        const GroupHost* host = HostOf(bar_);
        if (!host) return FltkPeer::Placement();
        const TRect origin = host->ClientOrigin();
        const TRect docked = bar_.DockedBounds();
        return {origin.Left + docked.Left, origin.Top + docked.Top, docked.Width, docked.Height};
    }

    void ShowText() override { static_cast<StatusBarWidget*>(Widget())->SetText(ToFltk(bar_.Text())); }

private:
    TStatusBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::StatusBar(TStatusBar& bar) { return std::make_unique<StatusBarPeer>(bar, *this); }

}  // namespace ui::fltk
