#include "ui/fltk/image_peer.h"

#include <FL/Fl_Box.H>

#include "ui/fltk/control_tag.h"

namespace ui::fltk {

ImagePeer::ImagePeer(TImage& image, Toolkit& toolkit)
    : FltkPeer(image, toolkit, MakeWidget<Tagged<Fl_Box>>(image, 0, 0, 0, 0)) {
    Widget()->box(FL_NO_BOX);
    Widget()->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
}

void ImagePeer::ShowDetail(Change what) {
    if (what != Change::Picture) return;
    Widget()->image(Kit().pictures.Find(static_cast<TImage&>(Control()).Picture()));
    Widget()->redraw_label();
}

}  // namespace ui::fltk
