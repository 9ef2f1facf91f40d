/*
 * Converts shortcuts, cursors and hints to and from text. Both shortcut directions share the
 * KeyNames table, so named keys convert both ways, and modifiers are written in the fixed order
 * Shift, Ctrl, Alt.
 */
#include "ui/types.h"

namespace ui {

namespace {

struct KeyName {
    char16_t key;
    UStringView name;
};
// The named keys; any other key is written as its own character.
constexpr KeyName KeyNames[] = {{KeyTab, u"Tab"}, {KeyEnter, u"Enter"}, {KeyEscape, u"Escape"}};

}  // namespace

UString ShortCutToText(TShortCut s) {
    // A shortcut with no key gives the empty text, whatever its flags.
    if (!s) return {};
    UString text;
    if (s.Shift) text += u"Shift+";
    if (s.Ctrl) text += u"Ctrl+";
    if (s.Alt) text += u"Alt+";
    for (const KeyName& named : KeyNames)
        if (named.key == s.Key) return text + UString(named.name);
    return text + s.Key;
}

TShortCut TextToShortCut(UStringView text) {
    TShortCut s;
    for (;;) {
        const size_t plus = text.find(u'+');
        // A "+" that ends the text is the key itself: "Ctrl++" leaves "+", which stops the loop
        // and becomes the key.
        if (plus == UStringView::npos || plus + 1 == text.size()) break;
        const UStringView modifier = text.substr(0, plus);
        if (modifier == u"Ctrl") s.Ctrl = true;
        else if (modifier == u"Shift") s.Shift = true;
        else if (modifier == u"Alt") s.Alt = true;
        else return {};
        text.remove_prefix(plus + 1);
    }
    for (const KeyName& named : KeyNames) {
        if (text != named.name) continue;
        s.Key = named.key;
        return s;
    }
    if (text.size() != 1) return {};
    // A lower-case ASCII letter is stored upper-case, so "Ctrl+o" gives key 'O'.
    s.Key = (text[0] >= u'a' && text[0] <= u'z') ? static_cast<char16_t>(text[0] - 32) : text[0];
    return s;
}

UString GetLongHint(UStringView hint) {
    const size_t bar = hint.find(u'|');
    // "Open|Opens a file" gives "Opens a file".
    return UString(bar == UStringView::npos ? hint : hint.substr(bar + 1));
}

// The part before "|"; with no "|", the whole hint.
UString GetShortHint(UStringView hint) { return UString(hint.substr(0, hint.find(u'|'))); }

UString CursorToText(TCursor cursor) {
    switch (cursor) {
        case TCursor::HourGlass: return u"crHourGlass";
        case TCursor::HandPoint: return u"crHandPoint";
        case TCursor::Default: break;
    }
    // Default, and any value outside the listed cases, gives "crDefault".
    return u"crDefault";
}

}  // namespace ui
