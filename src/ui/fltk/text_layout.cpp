// FLTK shows the Xft font it draws with only to code that asks for its internals.
#define FL_INTERNALS
#include "ui/fltk/text_layout.h"

#include <X11/Xft/Xft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include <FL/fl_draw.H>
#include <FL/x.H>

namespace ui::fltk {

namespace {

// Turns font design units into pixels, with rounding. For example, 1854 units at size 13 with 2048
// units per em gives 1854 × 13 / 2048 ≈ 11.77, so 12.
int Scaled(int fontUnits, int size, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * size / unitsPerEm));
}

// The system's line height: the font's Windows ascent and descent, scaled to the pixel size.
bool WindowsMetrics(LineMetrics& metrics) {
    // This reads the font set by the last fl_font call. Without an Xft font or a face, the caller
    // falls back to FLTK's own metrics.
    auto* font = static_cast<XftFont*>(fl_xftfont);
    if (!font) return false;
    FT_Face face = XftLockFace(font);
    if (!face) return false;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A zero units-per-em would divide by zero in Scaled, and a zero Windows ascent is treated as
    // no metrics at all.
    const bool found = os2 && face->units_per_EM > 0 && os2->usWinAscent > 0;
    if (found) {
        metrics.Ascent = Scaled(os2->usWinAscent, fl_size(), face->units_per_EM);
        metrics.Descent = Scaled(os2->usWinDescent, fl_size(), face->units_per_EM);
    }
    // The face is unlocked on both outcomes, since it was locked above.
    XftUnlockFace(font);
    return found;
}

int Width(const std::string& text) { return static_cast<int>(std::lround(fl_width(text.c_str(), static_cast<int>(text.size())))); }

void BreakParagraph(const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    std::string line;
    size_t start = 0;
    // The loop also runs when start equals the size, so a trailing space or an empty paragraph
    // still yields one, possibly empty, last word.
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // A word wider than maxWidth stays whole on a line of its own, and a maxWidth of 0
        // disables wrapping.
        if (!line.empty() && maxWidth > 0 && Width(longer) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    // An empty paragraph still gives one empty line, so a blank line keeps its height.
    lines.push_back(line);
}

}  // namespace

LineMetrics CurrentLineMetrics() {
    LineMetrics metrics;
    if (WindowsMetrics(metrics)) return metrics;
    metrics.Descent = fl_descent();
    metrics.Ascent = fl_height() - metrics.Descent;
    return metrics;
}

std::vector<std::string> BreakLines(const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // Each newline ends a paragraph, which is broken on its own. For example, "a\n" gives the
        // lines "a" and "".
        BreakParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth, lines);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

int WidestLine(const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Width(line));
    return widest;
}

void DrawLines(const std::vector<std::string>& lines, int x, int y) {
    const LineMetrics metrics = CurrentLineMetrics();
    // y is the top of the first line. Each following baseline is one line height below the one
    // before.
    int baseline = y + metrics.Ascent;
    for (const std::string& line : lines) {
        fl_draw(line.c_str(), static_cast<int>(line.size()), x, baseline);
        baseline += metrics.Height();
    }
}

}  // namespace ui::fltk
