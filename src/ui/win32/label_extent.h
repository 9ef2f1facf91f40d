#pragma once
// The size a label's static text control needs to show a text whole, measured as it draws it.
#include "ui/types.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

// What the system's static text of a label that does not wrap draws with: left-aligned, tabs
// expanded, lines broken at the text's own line breaks only, "&" marking a hot key.
inline constexpr UINT LabelTextFormat = DT_LEFT | DT_EXPANDTABS;

// The text's advance, widened to hold all its ink with a column of background after it. The ink
// is found by drawing the text: a glyph may reach past its advance, and a renderer may advance
// drawn glyphs further than the measuring calls say (wine's bi-level text does), so no
// measurement alone says where the last pixel lands.
TSize LabelExtent(HFONT font, UStringView text);

}  // namespace ui::win32
