#pragma once
// Bitmaps: one of the program's pictures, by name, with its size in pixels.
#include "base/ustring.h"

namespace ui {

struct TBitmap {
    UString Picture;  // the name the backends know the picture by
    int Width = 0;
    int Height = 0;

    bool Empty() const { return Width == 0 || Height == 0; }
    bool operator==(const TBitmap&) const = default;
};

}  // namespace ui
