/*
 * Turns named XPM pictures into GDI bitmaps and icons, each made once per name and kept in a map
 * whose handles the destructor frees. Find gives an opaque bitmap with transparent pixels in the
 * button-face colour; Icon pairs a colour bitmap, black where transparent, with a monochrome mask
 * so the icon draws over what lies beneath. Data that decodes to no pixels gives null and is not
 * kept, so it is decoded again on the next call.
 */
#include "ui/win32/picture_store.h"

#include <cstring>

#include "ui/picture_data.h"

namespace ui::win32 {

namespace {

std::uint32_t FaceColour() {
    // COLORREF is 0x00BBGGRR; the shifts reorder it to 0x00RRGGBB: RGB(1,2,3) gives 0x00010203.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    return static_cast<std::uint32_t>(GetRValue(face)) << 16 | GetGValue(face) << 8 | GetBValue(face);
}

// A top-down 32-bit section; its pixels are 0x00RRGGBB as the XPM decoder gives them.
HBITMAP MakeBitmap(const XpmPixels& picture, std::uint32_t background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the section top-down, so row 0 of the XPM is the top row.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    // With 32-bit pixels a row has no padding, so index i of pixels and transparent maps straight
    // onto the section.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) out[i] = picture.transparent[i] ? background : picture.pixels[i];
    return bitmap;
}

// A monochrome mask: set where the picture is transparent.
HBITMAP MakeMask(const XpmPixels& picture) {
    // Monochrome bitmap rows are padded to 16 bits: width 17 gives (17 + 15) / 16 * 2 = 4 bytes.
    const int stride = (picture.width + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * picture.height, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.transparent[static_cast<std::size_t>(y) * picture.width + x])
                bits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return ::CreateBitmap(picture.width, picture.height, 1, 1, bits.data());
}

}  // namespace

PictureStore::~PictureStore() {
    for (auto& [name, bitmap] : bitmaps_) ::DeleteObject(bitmap);
    for (auto& [name, icon] : icons_) ::DestroyIcon(icon);
}

HBITMAP PictureStore::Find(UStringView name) {
    const UString key(name);
    if (auto known = bitmaps_.find(key); known != bitmaps_.end()) return known->second;
    const XpmPixels picture = DecodeXpm(PictureData(name));
    if (picture.pixels.empty()) return nullptr;
    return bitmaps_[key] = MakeBitmap(picture, FaceColour());
}

HICON PictureStore::Icon(UStringView name) {
    const UString key(name);
    if (auto known = icons_.find(key); known != icons_.end()) return known->second;
    const XpmPixels picture = DecodeXpm(PictureData(name));
    if (picture.pixels.empty()) return nullptr;
    // Black under a set mask bit leaves the screen unchanged where the icon is transparent.
    HBITMAP colour = MakeBitmap(picture, 0);
    HBITMAP mask = MakeMask(picture);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = colour && mask ? ::CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies the bitmaps, so both go here whether or not the icon was made.
    if (colour) ::DeleteObject(colour);
    if (mask) ::DeleteObject(mask);
    return icons_[key] = icon;
}

}  // namespace ui::win32
