#pragma once
// The program's pictures as device-independent bitmaps, made from their XPM data on first use:
// transparent pixels take the window's face colour, as the controls show them on it.
#include <cstdint>
#include <map>
#include <vector>

#include "base/ustring.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

class PictureStore {
public:
    PictureStore() = default;
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // Null for a name the program has no picture for.
    HBITMAP Find(UStringView name);
    // The picture as a window icon; null when there is none.
    HICON Icon(UStringView name);

private:
    std::map<UString, HBITMAP> bitmaps_;
    std::map<UString, HICON> icons_;
};

// The pixels of XPM data, 0x00RRGGBB, row by row; transparent ones as background. Empty for data
// that does not parse.
struct XpmPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<bool> transparent;
};
XpmPixels DecodeXpm(const char* const* data);

}  // namespace ui::win32
