#pragma once
// The program's pictures, compiled in, by the names the controls and forms hold.
#include <map>
#include <memory>

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include "base/ustring.h"

namespace ui::fltk {

class PictureStore {
public:
    // Null for a name the program has no picture for.
    Fl_Pixmap* Find(UStringView name);
    // The picture as a window icon; null when there is none.
    const Fl_RGB_Image* Icon(UStringView name);

private:
    std::map<UString, std::unique_ptr<Fl_Pixmap>> pixmaps_;
    std::map<UString, std::unique_ptr<Fl_RGB_Image>> icons_;
};


}  // namespace ui::fltk
