#pragma once
// A window's client area as the screen shows it: its pixels, for the tests to read, and a picture
// of it kept as a PNG file beside the other test artifacts, for people to look at.
#include <filesystem>
#include <vector>

#include "platform/win32/windows_api.h"

// The pixels row by row from the top, each as a COLORREF (0x00BBGGRR); none when the screen
// could not be copied.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
WindowPixels ReadWindowPixels(HWND window);

// False when the screen could not be copied or the file not written.
bool WriteWindowPicture(HWND window, const std::filesystem::path& file);
