/*
 * Measures text for the FLTK backend in the fonts the windows draw with. Each function first
 * selects the font in FLTK, because BreakLines, WidestLine and CurrentLineMetrics all read the
 * current fl_font. Sizes come from the widest broken line and the system line height. MeasureFont
 * and MeasureEditBox build font metrics and the sunken edit box from that same line height, so
 * text and boxes are measured alike.
 */
#include "ui/fltk/text_measure.h"

#include <algorithm>
#include <cmath>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "ui/fltk/fltk_text.h"
#include "ui/fltk/text_layout.h"

namespace ui::fltk {

namespace {

TSize Measure(FontTable& fonts, const TFont& font, const std::string& text, int maxWidth) {
    fl_font(fonts.Face(font), FontTable::Size(font));
    const std::vector<std::string> lines = BreakLines(text, maxWidth);
    // The height is the line count times one line height: three lines at 16 px give 48.
    return {WidestLine(lines), static_cast<int>(lines.size()) * CurrentLineMetrics().Height()};
}

}  // namespace

TSize MeasureText(FontTable& fonts, const TFont& font, UStringView text) {
    std::string oneLine = ToFltk(text);
    // Line breaks become blanks and the width is 0, so BreakLines wraps nowhere and the text stays
    // on a single line.
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    return Measure(fonts, font, oneLine, 0);
}

TTextMetric MeasureFont(FontTable& fonts, const TFont& font) {
    fl_font(fonts.Face(font), FontTable::Size(font));
    const LineMetrics line = CurrentLineMetrics();
    TTextMetric metric;
    metric.Height = line.Height();
    metric.Ascent = line.Ascent;
    metric.Descent = line.Descent;
    // The internal leading is the part of the line height above the font size, and never below
    // zero: a 13 px font on a 16 px line gives 3.
    metric.InternalLeading = std::max(metric.Height - FontTable::Size(font), 0);
    metric.AveCharWidth = static_cast<int>(std::lround(fl_width('x')));
    // The widest of a few broad glyphs, rounded up, stands for the widest character.
    for (const char* wide : {"W", "M", "@", "m"})
        metric.MaxCharWidth = std::max(metric.MaxCharWidth, static_cast<int>(std::ceil(fl_width(wide))));
    return metric;
}

TSize MeasureWrappedText(FontTable& fonts, const TFont& font, UStringView text, int maxWidth) {
    // A width below 1 becomes 1 because 0 would turn wrapping off; at 1 px each word then stands
    // alone on its line.
    return Measure(fonts, font, ToFltk(text), std::max(maxWidth, 1));
}

// The frame is the one the edit widgets draw, with the system's two pixels between it and the
// text above and below.
TEditBoxLayout MeasureEditBox(FontTable& fonts, const TFont& font) {
    constexpr int Width = 121, Gap = 2;
    const int edgeX = Fl::box_dx(FL_DOWN_BOX), edgeY = Fl::box_dy(FL_DOWN_BOX);
    // With a 16 px line, a 2 px edge and the 2 px gap, the height is 16 + 2 * (2 + 2) = 24.
    const int height = MeasureFont(fonts, font).Height + 2 * (edgeY + Gap);
    // The text area is the box inset by FLTK's sunken frame on each side.
    return {{Width, height}, {edgeX, edgeY, Width - Fl::box_dw(FL_DOWN_BOX), height - Fl::box_dh(FL_DOWN_BOX)}};
}

}  // namespace ui::fltk
