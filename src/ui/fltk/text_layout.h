#pragma once
// Lines of text as the system lays them out: its line height comes from the font's Windows
// metrics (FLTK's is smaller for the same font), and text breaks at blanks where it would grow
// past a width, a longer word standing alone. Everything here works in the current fl_font.
#include <string>
#include <vector>

namespace ui::fltk {

struct LineMetrics {
    int Ascent = 0, Descent = 0;
    int Height() const { return Ascent + Descent; }
};

// Of the current fl_font; FLTK's own where the font has no Windows metrics.
LineMetrics CurrentLineMetrics();

// UTF-8 text in lines: at its line breaks, and, with a maxWidth above 0, where a line would grow
// wider than that.
std::vector<std::string> BreakLines(const std::string& text, int maxWidth);

// The widest of the lines, in pixels.
int WidestLine(const std::vector<std::string>& lines);

// Draws the lines from the top left, one line height apart.
void DrawLines(const std::vector<std::string>& lines, int x, int y);

}  // namespace ui::fltk
