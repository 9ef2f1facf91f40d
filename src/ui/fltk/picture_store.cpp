#include "ui/fltk/picture_store.h"

#include <FL/Fl_Image.H>

#include "app_icon.xpm"
#include "dv_icon.xpm"
#include "firebird_logo.xpm"
#include "ibobjects_logo.xpm"
#include "plx_logo.xpm"
#include "tkr_logo.xpm"
#include "vorl_banner.xpm"
#include "ui/fltk/dialog_pictures.h"

namespace ui::fltk {

const char* const* PictureData(UStringView name) {
    if (name == u"app_icon") return app_icon_xpm;
    if (name == u"plx_logo") return plx_logo_xpm;
    if (name == u"tkr_logo") return tkr_logo_xpm;
    if (name == u"dv_icon") return dv_icon_xpm;
    if (name == u"vorl_banner") return vorl_banner_xpm;
    if (name == u"ibobjects_logo") return ibobjects_logo_xpm;
    if (name == u"firebird_logo") return firebird_logo_xpm;
    return DialogPictureData(name);
}

Fl_Pixmap* PictureStore::Find(UStringView name) {
    const UString key(name);
    if (auto known = pixmaps_.find(key); known != pixmaps_.end()) return known->second.get();
    const char* const* data = PictureData(name);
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
