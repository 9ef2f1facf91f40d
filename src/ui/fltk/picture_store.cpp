/*
 * Caches the compiled-in pictures by name. Each pixmap is built on first request and kept for as
 * long as the store lives. Window icons are converted from those cached pixmaps and cached the
 * same way.
 */
#include "ui/fltk/picture_store.h"

#include <FL/Fl_Image.H>

#include "ui/picture_data.h"

namespace ui::fltk {

Fl_Pixmap* PictureStore::Find(UStringView name) {
    const UString key(name);
    if (auto known = pixmaps_.find(key); known != pixmaps_.end()) return known->second.get();
    const char* const* data = PictureData(name);
    // Unknown names are not remembered, so each later lookup asks again.
    if (!data) return nullptr;
    return (pixmaps_[key] = std::make_unique<Fl_Pixmap>(data)).get();
}

const Fl_RGB_Image* PictureStore::Icon(UStringView name) {
    const UString key(name);
    if (auto known = icons_.find(key); known != icons_.end()) return known->second.get();
    Fl_Pixmap* pixmap = Find(name);
    if (!pixmap) return nullptr;
    return (icons_[key] = std::make_unique<Fl_RGB_Image>(pixmap, FL_BACKGROUND_COLOR)).get();
}

}  // namespace ui::fltk
