#include "window_ink.h"

#include <algorithm>
#include <map>

namespace {

COLORREF Background(const WindowPixels& picture) {
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : picture.pixels) ++counts[pixel];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

}  // namespace

Ink InkOf(const WindowPixels& picture) {
    Ink ink;
    if (picture.pixels.empty()) return ink;
    const COLORREF background = Background(picture);
    bool previousRowInked = false;
    for (int y = 0; y < picture.height; ++y) {
        bool rowInked = false;
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == background) continue;
            rowInked = true;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
        if (rowInked && !previousRowInked) ++ink.lines;
        previousRowInked = rowInked;
    }
    return ink;
}

Ink InkOf(HWND window) { return InkOf(ReadWindowPixels(window)); }
