#pragma once
// Small value types of the component framework.
#include <cstdint>

#include "base/ustring.h"

namespace ui {

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const TRect&) const = default;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

enum class TFontStyle : std::uint8_t { Regular = 0, Bold = 1 };

// A colour as the system gives it: 0x00BBGGRR, or one of the system's own colours, which have the
// top bit set and take whatever the desktop's scheme says.
using TColor = std::uint32_t;
inline constexpr TColor clWindowText = 0x80000008, clBtnFace = 0x8000000F;
inline constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clFuchsia = 0xFF00FF;
inline constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red | green << 8 | static_cast<TColor>(blue) << 16;
}

struct TFont {
    UString Name = u"Tahoma";
    int Height = 13;  // pixels
    bool Bold = false;
    bool Underline = false;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

// A key with its modifiers, as a shortcut or as a key pressed on a window: the key's upper-case
// letter or digit, or one of the named keys below, plus flags.
struct TShortCut {
    char16_t Key = 0;  // 0: none
    bool Ctrl = false, Shift = false, Alt = false;
    bool operator==(const TShortCut&) const = default;
    explicit operator bool() const { return Key != 0; }
};

// The keys without a character of their own that a window handles, by their control characters.
inline constexpr char16_t KeyTab = u'\t', KeyEnter = u'\r', KeyEscape = u'\x1b';

// "Ctrl+O", "Shift+Alt+X", "Shift+Tab" ...; the empty text when none.
UString ShortCutToText(TShortCut shortCut);
// The inverse; an unknown text gives no shortcut.
TShortCut TextToShortCut(UStringView text);

using TModalResult = std::int32_t;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

enum class TCursor : std::int8_t { Default, HourGlass, HandPoint };
// "crDefault", "crHourGlass", "crHandPoint".
UString CursorToText(TCursor cursor);

// The part of a hint after "|", or all of it when it has none.
UString GetLongHint(UStringView hint);
UString GetShortHint(UStringView hint);

}  // namespace ui
