#pragma once
// The window font: Tahoma from the wine font folder, registered with fontconfig, or a sans font
// where it is missing. Every other face name is registered with FLTK on first use.
#include <map>
#include <string>

#include <FL/Enumerations.H>

#include "ui/types.h"

namespace ui::fltk {

class FontTable {
public:
    // Adds the wine fonts to fontconfig and makes FLTK's default face Tahoma, so that FLTK's own
    // dialogs and menus use it too.
    FontTable();

    Fl_Font Face(const TFont& font);
    static Fl_Fontsize Size(const TFont& font) { return font.Height; }
    // Whether the real Tahoma is there; without it the sans font stands in.
    bool HasTahoma() const { return hasTahoma_; }

private:
    bool hasTahoma_ = false;
    std::map<std::string, Fl_Font> faces_;  // "Name" and "BName", as FLTK's Xft names go
    Fl_Font next_ = FL_FREE_FONT;
};

// Whether fontconfig has a face of exactly that family name.
bool FontFamilyInstalled(const std::string& family);

}  // namespace ui::fltk
