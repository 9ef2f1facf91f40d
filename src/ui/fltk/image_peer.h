#pragma once
// Pictures: drawn at the control's top left at their own size, their transparent parts showing
// the parent.
#include "ui/extctrls.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

class ImagePeer : public FltkPeer {
public:
    ImagePeer(TImage& image, Toolkit& toolkit);

protected:
    void ShowDetail(Change what) override;
};

}  // namespace ui::fltk
