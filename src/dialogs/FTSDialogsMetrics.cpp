/*
 * Implements scaling with rounding, text measurement with access-key markers removed, and the
 * derivation of a dialog's margins, spacings and minimum widths from the average character size.
 */
#include "FTSDialogsMetrics.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "ui/menus.h"

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    // Works on the magnitude in unsigned 64 bits, where an int × int product cannot overflow, and
    // applies the sign afterwards.
    const std::uint64_t magnitude = product < 0 ? -static_cast<std::uint64_t>(product) : product;
    const std::uint64_t divisor = std::llabs(denominator);
    std::uint64_t quotient = magnitude / divisor;
    // A remainder of at least half the divisor rounds up. For 9 × 6 / 4, 54 / 4 gives 13 remainder
    // 2, and 2 × 2 ≥ 4, so the result is 14. For -54 / 4 the sign is applied after rounding,
    // giving -14.
    if (2 * (magnitude % divisor) >= divisor) ++quotient;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t result = negative ? -static_cast<std::int64_t>(quotient) : static_cast<std::int64_t>(quotient);
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(result);
}

int TDialogCanvas::SingleLineWidth(UStringView text) const { return TextExtent(ui::StripHotKey(text)).cx; }

ui::TSize TDialogCanvas::WrappedTextExtent(UStringView text, int maxWidth) const {
    return widgets_.WrappedTextExtent(font_, ui::StripHotKey(text), maxWidth);
}

ui::TSize GetAverageCharSize(const TDialogCanvas& canvas) {
    constexpr UStringView letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const ui::TSize extent = canvas.TextExtent(letters);
    // This is integer division: 52 letters that are 364 wide give W = 7.
    return {extent.cx / 52, extent.cy};
}

TDialogMetrics DialogMetrics(ui::TSize averageCharSize, int maxMessageWidth, int screenWidth) {
    const int w = averageCharSize.cx, h = averageCharSize.cy;
    TDialogMetrics m{};
    // With W = 7 and H = 16: HorzMargin = 63/4 → 16, VertMargin = 96/8 = 12, ButtonHeight = 224/8
    // = 28, and MinButtonWidth = 294/4 = 73.5 → 74.
    m.HorzMargin = MulDiv(9, w, 4);
    m.VertMargin = MulDiv(6, h, 8);
    m.HorzSpacing = MulDiv(8, w, 4);
    m.VertSpacing = MulDiv(6, h, 8);
    m.ButtonHeight = MulDiv(14, h, 8);
    m.ButtonSpacing = MulDiv(4, w, 4);
    m.MinButtonWidth = MulDiv(42, w, 4);
    m.MinLabelWidth = MulDiv(20, w, 4);
    m.MinInputWidth = MulDiv(80, w, 4);
    m.MinMessageWidth = MulDiv(80, w, 4);
    // For example, 0 on a screen 1920 wide gives 960.
    m.MaxMessageWidth = maxMessageWidth > 0 ? maxMessageWidth : screenWidth / 2;
    return m;
}
