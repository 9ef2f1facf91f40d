#include "ui/fltk/font_table.h"

#include <strings.h>

#include <memory>

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

namespace ui::fltk {

namespace {

constexpr const char* WineFontFolder = "/usr/share/wine/fonts";

// The wine Tahoma carries bitmaps for small sizes, and its bold face is the regular one spaced
// wider: the regular face, drawn from its outlines and emboldened where bold is asked for, looks
// like the system's.
constexpr const char* TahomaRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family"><string>Tahoma</string></test>
    <test name="weight" compare="more"><const>medium</const></test>
    <edit name="weight" mode="assign"><const>regular</const></edit>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>)";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;


}  // namespace

bool FontFamilyInstalled(const std::string& family) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* found = nullptr;
    return match && FcPatternGetString(match.get(), FC_FAMILY, 0, &found) == FcResultMatch &&
           strcasecmp(reinterpret_cast<const char*>(found), family.c_str()) == 0;
}

FontTable::FontTable() {
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(WineFontFolder));
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(TahomaRules), FcFalse);
    hasTahoma_ = FontFamilyInstalled("Tahoma");
    // FLTK keeps the name pointers: they must live as long as the process, as literals do.
    if (hasTahoma_) {
        Fl::set_font(FL_HELVETICA, " Tahoma");
        Fl::set_font(FL_HELVETICA_BOLD, "BTahoma");
    }
    FL_NORMAL_SIZE = TFont{}.Height;
}

// A face that is not installed is drawn in the window font, as the system substitutes one.
Fl_Font FontTable::Face(const TFont& font) {
    const Fl_Font fallback = font.Bold ? FL_HELVETICA_BOLD : FL_HELVETICA;
    const std::string family = ToUtf8(font.Name);
    if (strcasecmp(family.c_str(), "Tahoma") == 0) return fallback;
    const std::string key = (font.Bold ? "B" : " ") + family;
    if (auto known = faces_.find(key); known != faces_.end()) return known->second;
    if (!FontFamilyInstalled(family)) return faces_[key] = fallback;
    auto entry = faces_.emplace(key, next_).first;
    Fl::set_font(next_, entry->first.c_str());  // a map's keys stay where they are
    next_ = static_cast<Fl_Font>(next_ + 1);
    return entry->second;
}

}  // namespace ui::fltk
