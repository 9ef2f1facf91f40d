/*
 * Builds a window's native menu bar from a main menu and maps the identifiers and popup handles
 * the window reports back to menu items. Rebuild fills items_ and popups_, which Item and Popup
 * then read, and it runs again on each change of the menu.
 */
#include "ui/win32/menu_bar.h"

#include "ui/actions.h"

namespace ui::win32 {

namespace {

// An item's identifier is FirstId plus its index in items_: the third item added gets 1002.
constexpr UINT FirstId = 1000;

std::wstring Label(const TMenuItem& item) {
    // The shortcut's text follows a tab only when the item has an action with a shortcut.
    const TShortCut key = item.Action() ? item.Action()->ShortCut() : TShortCut{};
    UString label = item.Caption();
    if (key) label += u'\t' + ShortCutToText(key);
    return Wide(label);
}

}  // namespace

MenuBar::MenuBar(TMainMenu& menu, HWND window)
    : menu_(menu), window_(window), self_(std::make_shared<MenuBar*>(this)) {
    // A change after the bar is gone finds the weak pointer expired and does nothing.
    menu_.OnChange = [bar = std::weak_ptr<MenuBar*>(self_)] {
        if (auto alive = bar.lock()) (*alive)->Rebuild();
    };
    Rebuild();
}

MenuBar::~MenuBar() {
    ::SetMenu(window_, nullptr);
    if (bar_) ::DestroyMenu(bar_);
}

TMenuItem* MenuBar::Item(UINT id) const {
    // The first test keeps the unsigned subtraction from wrapping: 1002 with three items gives
    // items_[2].
    return id >= FirstId && id - FirstId < items_.size() ? items_[id - FirstId] : nullptr;
}

TMenuItem* MenuBar::Popup(HMENU popup) const {
    for (const auto& [handle, item] : popups_)
        if (handle == popup) return item;
    return nullptr;
}

HMENU MenuBar::BuildPopup(const TMenuItem& parent) {
    HMENU popup = ::CreatePopupMenu();
    for (TMenuItem* item : parent.Items()) {
        // Hidden items take no identifier, so identifiers stay dense over the visible ones.
        if (!item->Visible()) continue;
        items_.push_back(item);
        ::AppendMenuW(popup, MF_STRING, FirstId + items_.size() - 1, Label(*item).c_str());
    }
    return popup;
}

// The window's bar is replaced whole; the old one goes after the new one is in place.
void MenuBar::Rebuild() {
    // Identifiers restart at FirstId with each rebuild.
    items_.clear();
    popups_.clear();
    HMENU bar = ::CreateMenu();
    for (TMenuItem* top : menu_.Menus()) {
        if (!top->Visible()) continue;
        HMENU popup = BuildPopup(*top);
        popups_.emplace_back(popup, top);
        ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(top->Caption()).c_str());
    }
    ::SetMenu(window_, bar);
    if (bar_) ::DestroyMenu(bar_);
    bar_ = bar;
    ::DrawMenuBar(window_);
}

}  // namespace ui::win32
