/*
 * Mirrors a combo box control in a system combo box. Typing or choosing becomes the control's
 * text, and the program's text and item changes are pushed back into the window. The toolkit's
 * following state keeps the two directions from feeding each other.
 */
#include <algorithm>

#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// Combo boxes: a drop-down list when only the items may be chosen, an edit box with a drop-down
// list otherwise.
class ComboPeer : public Win32Peer {
public:
    ComboPeer(TComboBox& combo, Toolkit& toolkit);
    void Command(WORD code) override;

protected:
    void ShowText() override;
    void ShowDetail(Change what) override;
    TRect Placement() const override;

private:
    TComboBox& combo_;
};

}  // namespace

ComboPeer::ComboPeer(TComboBox& combo, Toolkit& toolkit)
    : Win32Peer(combo, toolkit,
                {WC_COMBOBOXW, static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL |
                                                  (combo.DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL))}),
      combo_(combo) {}

void ComboPeer::Command(WORD code) {
    // Nothing happens while a change is already being followed, so setting the control's text here
    // cannot loop back through the window's own notification.
    if ((code != CBN_EDITCHANGE && code != CBN_SELCHANGE) || Kit().following.Active()) return;
    FollowingUser following(Kit().following);
    if (code == CBN_SELCHANGE) {
        const LRESULT index = ::SendMessageW(Window(), CB_GETCURSEL, 0, 0);
        // A negative index (no selection) or one past the items leaves the text unchanged.
        if (index >= 0 && static_cast<std::size_t>(index) < combo_.Items().size()) combo_.SetText(combo_.Items()[index]);
        return;
    }
    combo_.SetText(WindowText(Window()));
}

void ComboPeer::ShowText() {
    const auto found = std::find(combo_.Items().begin(), combo_.Items().end(), combo_.Text());
    // A text that matches no item clears the window's selection with -1.
    const WPARAM index = found == combo_.Items().end() ? static_cast<WPARAM>(-1) : found - combo_.Items().begin();
    ::SendMessageW(Window(), CB_SETCURSEL, index, 0);
    // A drop-down list shows only its selected item; only an editable box can show other text.
    if (!combo_.DropDownList) ::SetWindowTextW(Window(), Wide(combo_.Text()).c_str());
}

void ComboPeer::ShowDetail(Change what) {
    if (what != Change::Items) return;
    ::SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
    for (const UString& item : combo_.Items())
        ::SendMessageW(Window(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    // Refilling loses the selection, so the current text is shown again.
    ShowText();
}

// The window's height includes the dropped-down list; the box itself keeps the system's height.
TRect ComboPeer::Placement() const {
    TRect bounds = Win32Peer::Placement();
    // Example: a 23-pixel box gets 23 + 8 * 23 = 207 pixels. Heights under 16 count as 16, leaving
    // room for about eight rows.
    bounds.Height += 8 * std::max(bounds.Height, 16);
    return bounds;
}

std::unique_ptr<ControlPeer> Toolkit::ComboBox(TComboBox& combo) { return std::make_unique<ComboPeer>(combo, *this); }

}  // namespace ui::win32
