#pragma once
// A picture of a window's client area, drawn from the screen by the system and kept as a PNG file
// beside the other test artifacts, for people to look at; the tests read their facts elsewhere.
#include <filesystem>

#include "platform/win32/windows_api.h"

// False when the screen could not be copied or the file not written.
bool WriteWindowPicture(HWND window, const std::filesystem::path& file);
