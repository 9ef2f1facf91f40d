#pragma once
// Buttons with a glyph strip: the first image beside the caption while the button is enabled,
// the second (when the strip has one) while it is disabled.
#include <memory>
#include <vector>

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include "ui/buttons.h"
#include "ui/fltk/button_peer.h"

namespace ui::fltk {

class BitBtnPeer : public ButtonPeer {
public:
    BitBtnPeer(TBitBtn& button, Toolkit& toolkit);
    ~BitBtnPeer() override;

protected:
    void ShowDetail(Change what) override;

private:
    // One image of the strip, as a picture of its own.
    struct Cut {
        std::vector<unsigned char> pixels;
        std::unique_ptr<Fl_RGB_Image> image;
    };
    Cut CutOut(const Fl_Pixmap& strip, int index, int count) const;

    TBitBtn& button_;
    Cut normal_, disabled_;
};

}  // namespace ui::fltk
