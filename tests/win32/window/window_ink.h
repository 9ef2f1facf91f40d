#pragma once
// Where a control's text lies on the screen: the pixels of its client area in another colour than
// its background, which is the colour most of them have.
#include "window_picture.h"

struct Ink {
    int left = -1, right = -1;  // the first and the last column with ink; -1: none
    int lines = 0;              // runs of rows with ink, with rows without between them
    int Width() const { return right < 0 ? 0 : right - left + 1; }
};
Ink InkOf(const WindowPixels& picture);
Ink InkOf(HWND window);
