/*
 * The button peer makes a tagged FLTK button whose callback clicks the control, so a user's press
 * takes the same path as a program's. The default button gets a frame in DefaultFrame's colour.
 */
#include "ui/fltk/button_peer.h"

#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

namespace {

const Fl_Color DefaultFrame = fl_rgb_color(0x3C, 0x7F, 0xB1);

class ButtonWidget : public Tagged<Fl_Button> {
public:
    explicit ButtonWidget(TButton& button) : Tagged<Fl_Button>(button, 0, 0, 0, 0) {}

protected:
    void draw() override {
        Fl_Button::draw();
        // Only a default button that is active, along with all its parents, gets the frame, drawn
        // over FLTK's own button.
        if (!static_cast<TButton&>(Control()).Default || !active_r()) return;
        fl_color(DefaultFrame);
        fl_rect(x(), y(), w(), h());
    }
};

void Pressed(Fl_Widget*, void* button) { static_cast<TButton*>(button)->Click(); }

}  // namespace

ButtonPeer::ButtonPeer(TButton& button, Toolkit& toolkit) : FltkPeer(button, toolkit, MakeWidget<ButtonWidget>(button)) {
    Widget()->callback(Pressed, &button);
    if (Fl_Pixmap* glyph = toolkit.pictures.Find(button.Glyph)) {
        Widget()->image(glyph);
        Widget()->align(FL_ALIGN_IMAGE_NEXT_TO_TEXT);
    }
}

void ButtonPeer::ShowText() { Widget()->copy_label(ToFltkLabel(Control().Text()).c_str()); }

std::unique_ptr<ControlPeer> Toolkit::Button(TButton& button) { return std::make_unique<ButtonPeer>(button, *this); }

}  // namespace ui::fltk
