#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include "ui/buttons.h"
#include "ui/fltk/button_peer.h"

namespace ui::fltk {

namespace {

// One image of a strip, as a picture of its own.
struct Cut {
    std::vector<unsigned char> pixels;
    std::unique_ptr<Fl_RGB_Image> image;
};

Cut CutOut(const Fl_Pixmap& strip, int index, int count) {
    Fl_RGB_Image whole(&strip, FL_BACKGROUND_COLOR);
    const int width = whole.w() / count, height = whole.h(), depth = whole.d();
    const int rowBytes = whole.ld() ? whole.ld() : whole.w() * depth;
    const auto* source = reinterpret_cast<const unsigned char*>(whole.data()[0]);
    Cut cut;
    cut.pixels.resize(static_cast<size_t>(width) * height * depth);
    for (int y = 0; y < height; ++y)
        std::memcpy(&cut.pixels[static_cast<size_t>(y) * width * depth], source + y * rowBytes + index * width * depth,
                    static_cast<size_t>(width) * depth);
    cut.image = std::make_unique<Fl_RGB_Image>(cut.pixels.data(), width, height, depth);
    return cut;
}

// Buttons with a glyph strip: the first image beside the caption while the button is enabled,
// the second (when the strip has one) while it is disabled.
class BitBtnPeer : public ButtonPeer {
public:
    BitBtnPeer(TBitBtn& button, Toolkit& toolkit) : ButtonPeer(button, toolkit), button_(button) {}

    // The widget may outlive the peer for a moment (FLTK deletes it later): it must not keep
    // pointers to the images that go with the peer.
    ~BitBtnPeer() override {
        if (Fl_Widget* widget = Widget()) {
            widget->image(nullptr);
            widget->deimage(nullptr);
        }
    }

protected:
    void ShowDetail(Change what) override {
        Fl_Widget* widget = Widget();
        if (what != Change::Picture || !widget) return ButtonPeer::ShowDetail(what);
        widget->image(nullptr);
        widget->deimage(nullptr);
        Fl_Pixmap* strip = Kit().pictures.Find(button_.Glyph);
        if (!strip) return widget->redraw();
        const int count = std::max(button_.NumGlyphs(), 1);
        normal_ = CutOut(*strip, 0, count);
        widget->image(normal_.image.get());
        if (count > 1) {
            disabled_ = CutOut(*strip, 1, count);
            widget->deimage(disabled_.image.get());
        }
        widget->align(FL_ALIGN_IMAGE_NEXT_TO_TEXT);
        widget->redraw();
    }

private:
    TBitBtn& button_;
    Cut normal_, disabled_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::BitBtn(TBitBtn& button) { return std::make_unique<BitBtnPeer>(button, *this); }

}  // namespace ui::fltk
