#pragma once
// A form's menu bar: a native menu made from the form's main menu, its hidden items left out and
// the actions' shortcuts shown beside the captions; made again whenever the menu changes.
#include <memory>
#include <vector>

#include "ui/menus.h"
#include "ui/win32/win32_api.h"

namespace ui::win32 {

class MenuBar {
public:
    MenuBar(TMainMenu& menu, HWND window);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // The item a WM_COMMAND or WM_MENUSELECT names; null for another identifier.
    TMenuItem* Item(UINT id) const;
    // The menu of the bar a popup handle belongs to; null for another handle.
    TMenuItem* Popup(HMENU popup) const;

private:
    void Rebuild();
    HMENU BuildPopup(const TMenuItem& parent);

    TMainMenu& menu_;
    HWND window_;
    HMENU bar_ = nullptr;
    std::vector<TMenuItem*> items_;  // identifier - FirstId
    std::vector<std::pair<HMENU, TMenuItem*>> popups_;
    std::shared_ptr<MenuBar*> self_;  // the menu's change handler holds it weakly
};

}  // namespace ui::win32
