#pragma once
// Text measurement in the fonts the windows draw with.
#include "ui/fltk/font_table.h"
#include "ui/widget_set.h"

namespace ui::fltk {

// One line; a line's height even for the empty text, as the system measures it.
TSize MeasureText(FontTable& fonts, const TFont& font, UStringView text);
TTextMetric MeasureFont(FontTable& fonts, const TFont& font);
// Broken at blanks to fit maxWidth, and at the text's own line breaks.
TSize MeasureWrappedText(FontTable& fonts, const TFont& font, UStringView text, int maxWidth);
// The system's default edit box, 121 wide, around a line of that font in FLTK's sunken frame.
TEditBoxLayout MeasureEditBox(FontTable& fonts, const TFont& font);

}  // namespace ui::fltk
