#include <algorithm>
#include <string>
#include <vector>

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"
#include "ui/fltk/text_layout.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

namespace {

// The text is the widget's label, drawn here rather than by FLTK: no "@" symbols, no margin.
class LabelWidget : public Tagged<Fl_Widget> {
public:
    explicit LabelWidget(TLabel& label) : Tagged<Fl_Widget>(label, 0, 0, 0, 0) { box(FL_NO_BOX); }
    // The window paints the background again behind the old text and the new, which may reach
    // past the label's bounds.
    void SetText(const std::string& text) {
        copy_label(text.c_str());
        if (Fl_Window* window = this->window()) {
            const Fl_Widget* area = parent() ? parent() : window;
            window->damage(FL_DAMAGE_ALL, x(), y(), std::max(w(), area->x() + area->w() - x()), h());
        }
        redraw();
    }

    int handle(int event) override {
        return HandleClick(*this, Control(), event) ? 1 : Tagged<Fl_Widget>::handle(event);
    }

protected:
    void draw() override {
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        const bool wrap = static_cast<TLabel&>(Control()).WordWrap();
        // Not clipped: the design's widths fit the system's Tahoma, and this one's bold is wider.
        const std::vector<std::string> lines = BreakLines(label() ? label() : "", wrap ? w() : 0);
        DrawLines(lines, x(), y());
        if (Control().Font().Underline) Underline(lines);
    }

private:
    // FLTK's fonts have no underlined face: a line one pixel below each line's baseline.
    void Underline(const std::vector<std::string>& lines) const {
        const LineMetrics metrics = CurrentLineMetrics();
        for (size_t i = 0; i < lines.size(); ++i) {
            const int baseline = y() + static_cast<int>(i) * metrics.Height() + metrics.Ascent + 1;
            fl_xyline(x(), baseline, x() + static_cast<int>(fl_width(lines[i].c_str())) - 1);
        }
    }
};

// Labels: text on the parent's background, without the margin FLTK gives its own labels, so that
// the text fits the size the label measured for itself.
class LabelPeer : public FltkPeer {
public:
    LabelPeer(TLabel& label, Toolkit& toolkit) : FltkPeer(label, toolkit, MakeWidget<LabelWidget>(label)) {}

protected:
    void ShowText() override { static_cast<LabelWidget*>(Widget())->SetText(ToFltk(Control().Text())); }
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::Label(TLabel& label) { return std::make_unique<LabelPeer>(label, *this); }

}  // namespace ui::fltk
