#include <FL/Fl_Image.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "ui/extctrls.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

namespace {

// The picture at the control's top left at its own size, clipped to the control only: FLTK's own
// label drawing would set an image aligned left in by a margin and cut off its right edge.
class PictureWidget : public Tagged<Fl_Widget> {
public:
    explicit PictureWidget(TImage& image) : Tagged<Fl_Widget>(image, 0, 0, 0, 0) { box(FL_NO_BOX); }
    int handle(int event) override {
        return HandleClick(*this, Control(), event) ? 1 : Tagged<Fl_Widget>::handle(event);
    }

protected:
    void draw() override {
        Fl_Image* picture = image();
        if (!picture) return;
        fl_push_clip(x(), y(), w(), h());
        picture->draw(x(), y());
        fl_pop_clip();
    }
};

// Pictures: drawn at the control's top left at their own size, their transparent parts showing
// the parent.
class ImagePeer : public FltkPeer {
public:
    ImagePeer(TImage& image, Toolkit& toolkit) : FltkPeer(image, toolkit, MakeWidget<PictureWidget>(image)), image_(image) {}

protected:
    void ShowDetail(Change what) override {
        if (what != Change::Picture) return;
        Widget()->image(Kit().pictures.Find(image_.Picture()));
        Widget()->redraw();
    }

private:
    TImage& image_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::Image(TImage& image) { return std::make_unique<ImagePeer>(image, *this); }

}  // namespace ui::fltk
