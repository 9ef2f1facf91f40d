/*
 * Keeps one GDI font for each face, height, bold and underline, made on first request and deleted
 * with the cache. The measurements select the cached font into a screen device context through
 * MeasuringDC, which restores the previous font and releases the context when it goes.
 */
#include "ui/win32/font_cache.h"

#include <algorithm>

#include "ui/stdctrls.h"

namespace ui::win32 {

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) ::DeleteObject(font);
}

HFONT FontCache::Get(const TFont& font) {
    // Colour is not part of the key, so fonts differing only in colour share one object.
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold, font.Underline);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    // The negative height asks for a character height: a Height of 13 gives characters 13 pixels
    // tall, not counting internal leading.
    const HFONT made = ::CreateFontW(-font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, font.Underline, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
    fonts_.emplace(key, made);
    return made;
}

MeasuringDC::MeasuringDC(HFONT font) : dc_(::GetDC(nullptr)), old_(::SelectObject(dc_, font)) {}

MeasuringDC::~MeasuringDC() {
    ::SelectObject(dc_, old_);
    ::ReleaseDC(nullptr, dc_);
}

TSize FontCache::TextExtent(const TFont& font, UStringView text) {
    const MeasuringDC dc(Get(font));
    SIZE size{};
    const std::wstring wide = Wide(text);
    ::GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    // For an empty text the font's line height is used, so an empty label still stands one line
    // tall.
    if (text.empty()) size.cy = Metrics(font).Height;
    return {size.cx, size.cy};
}

TTextMetric FontCache::Metrics(const TFont& font) {
    const MeasuringDC dc(Get(font));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.get(), &tm);
    TTextMetric metric;
    metric.Height = tm.tmHeight;
    metric.Ascent = tm.tmAscent;
    metric.Descent = tm.tmDescent;
    metric.InternalLeading = tm.tmInternalLeading;
    metric.ExternalLeading = tm.tmExternalLeading;
    metric.AveCharWidth = tm.tmAveCharWidth;
    metric.MaxCharWidth = tm.tmMaxCharWidth;
    return metric;
}

// The system breaks the lines itself, as a word-wrapping label draws them.
TSize FontCache::WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) {
    const MeasuringDC dc(Get(font));
    const std::wstring wide = Wide(text);
    // The zero bottom is grown by DT_CALCRECT to fit the wrapped lines, and maxWidth limits each
    // line.
    RECT rect{0, 0, maxWidth, 0};
    ::DrawTextW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &rect,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return {rect.right - rect.left, std::max<int>(rect.bottom - rect.top, Metrics(font).Height)};
}

}  // namespace ui::win32
