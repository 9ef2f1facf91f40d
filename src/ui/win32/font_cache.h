#pragma once
// The GDI fonts of the controls: one per face, height, weight and underline, made on first use
// and kept until the backend goes; and the measurements the framework asks for, taken with them.
#include <map>
#include <tuple>

#include "ui/types.h"
#include "ui/widget_set.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // TFont::Height is the height of the characters in pixels, as the system's negative heights.
    HFONT Get(const TFont& font);

    TSize TextExtent(const TFont& font, UStringView text);
    TTextMetric Metrics(const TFont& font);
    TSize WrappedTextExtent(const TFont& font, UStringView text, int maxWidth);

private:
    std::map<std::tuple<UString, int, bool, bool>, HFONT> fonts_;
};

// A device context of the screen with a font selected, for measuring.
class MeasuringDC {
public:
    explicit MeasuringDC(HFONT font);
    ~MeasuringDC();
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace ui::win32
