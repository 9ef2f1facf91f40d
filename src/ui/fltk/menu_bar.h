#pragma once
// The form's menu bar, rebuilt from the main menu whenever an item is shown or hidden; hidden
// items are left out. Captions keep their "&", which FLTK shows as the access key's underline.
#include <memory>
#include <vector>

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include "ui/menus.h"

namespace ui::fltk {

class FontTable;

class MenuBar : public Fl_Menu_Bar {
public:
    static constexpr int Height = 20;  // the system's menu bar

    MenuBar(TMainMenu& menu, FontTable& fonts, int width);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    int handle(int event) override;
    void Rebuild();

    // Told by the menus' labels as FLTK draws them in an open menu: the highlighted item's hint
    // goes to the application, as the status bar shows it.
    void Drawn(TMenuItem& item, bool highlighted);

private:
    struct Label;
    static void Chosen(Fl_Widget* bar, void* item);
    void Add(TMenuItem& item);
    void EndMenu();

    TMainMenu& menu_;
    std::vector<std::unique_ptr<char[]>> labels_, oldLabels_;
    std::vector<Fl_Menu_Item> items_, oldItems_;
    TMenuItem* highlighted_ = nullptr;
    bool opened_ = false;
    // The form may destroy its menu before its window, or after: the menu's handler checks this.
    std::shared_ptr<MenuBar*> self_ = std::make_shared<MenuBar*>(this);
};

}  // namespace ui::fltk
