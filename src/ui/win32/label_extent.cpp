#include "ui/win32/label_extent.h"

#include <algorithm>
#include <cstdint>

#include "ui/win32/font_cache.h"

namespace ui::win32 {

namespace {

// A white bitmap of 32-bit pixels in a memory device context, with a font selected, to draw a
// text in black and read back where its ink lies.
class InkCanvas {
public:
    InkCanvas(HFONT font, int width, int height) : dc_(::CreateCompatibleDC(nullptr)), width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};  // top down
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        if (!bitmap_) bits_ = nullptr;
        oldBitmap_ = ::SelectObject(dc_, bitmap_);
        oldFont_ = ::SelectObject(dc_, font);
        if (bits_) std::fill(bits_, bits_ + static_cast<std::size_t>(width) * height, White);
        ::SetTextColor(dc_, 0);
        ::SetBkMode(dc_, TRANSPARENT);
    }
    ~InkCanvas() {
        ::SelectObject(dc_, oldFont_);
        ::SelectObject(dc_, oldBitmap_);
        if (bitmap_) ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    InkCanvas(const InkCanvas&) = delete;
    InkCanvas& operator=(const InkCanvas&) = delete;

    HDC dc() const { return dc_; }

    // The rightmost column with a pixel that is not white; -1 when there is none, or no bitmap.
    int LastInkColumn() {
        if (!bits_) return -1;
        ::GdiFlush();
        for (int x = width_ - 1; x >= 0; --x)
            for (int y = 0; y < height_; ++y)
                if ((bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF) != White) return x;
        return -1;
    }

private:
    static constexpr std::uint32_t White = 0xFFFFFF;
    HDC dc_;
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
};

}  // namespace

TSize LabelExtent(HFONT font, UStringView text) {
    const std::wstring wide = Wide(text);
    const int length = static_cast<int>(wide.size());
    RECT advance{0, 0, 0, 0};
    TEXTMETRICW metrics{};
    {
        const MeasuringDC dc(font);
        ::DrawTextW(dc.get(), wide.c_str(), length, &advance, DT_CALCRECT | LabelTextFormat);
        ::GetTextMetricsW(dc.get(), &metrics);
    }
    const int height = std::max<int>(advance.bottom, metrics.tmHeight);
    // Room for drawn glyphs that advance further than measured ones, by far more than seen.
    const int room = 2 * (advance.right + metrics.tmMaxCharWidth);
    InkCanvas canvas(font, room, height);
    RECT place{0, 0, room, height};
    ::DrawTextW(canvas.dc(), wide.c_str(), length, &place, LabelTextFormat | DT_NOCLIP);
    const int lastInk = canvas.LastInkColumn();
    if (lastInk < 0) return {advance.right, height};  // blanks only
    // A column of background after the last ink, the spacing most characters leave after
    // themselves, so that nothing of the text touches the control's edge.
    return {std::max<int>(advance.right, lastInk + 2), height};
}

}  // namespace ui::win32
