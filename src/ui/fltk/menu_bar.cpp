#include "ui/fltk/menu_bar.h"

#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "ui/actions.h"
#include "ui/application.h"
#include "ui/fltk/font_table.h"
#include "ui/fltk/fltk_text.h"

namespace ui::fltk {

namespace {

// FLTK 1.3 tells nobody which menu item is highlighted. It does draw the highlighted item's label
// in the contrasting colour of the selection, and a label type of our own sees that: each label
// carries, just before its text, the bar and the item it belongs to.
constexpr Fl_Labeltype HintLabel = FL_FREE_LABELTYPE;
// Dark enough that FLTK draws a highlighted label in white upon it.
const Fl_Color Highlight = fl_rgb_color(0x30, 0x60, 0xC0);

struct LabelHeader {
    MenuBar* bar;
    TMenuItem* item;
};

void DrawHintLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
    fl_font(label->font, label->size);
    fl_color(label->color);
    fl_draw(label->value, x, y, w, h, align, label->image);
    LabelHeader header;
    std::memcpy(&header, label->value - sizeof header, sizeof header);
    header.bar->Drawn(*header.item, label->color == FL_WHITE);
}

void MeasureHintLabel(const Fl_Label* label, int& w, int& h) {
    fl_font(label->font, label->size);
    fl_measure(label->value, w, h);
}

int ShortcutOf(const TMenuItem& item) {
    const TShortCut key = item.Action() ? item.Action()->ShortCut() : TShortCut{};
    if (!key) return 0;
    int shortcut = key.Key >= u'A' && key.Key <= u'Z' ? key.Key - u'A' + 'a' : key.Key;
    if (key.Ctrl) shortcut |= FL_CTRL;
    if (key.Shift) shortcut |= FL_SHIFT;
    if (key.Alt) shortcut |= FL_ALT;
    return shortcut;
}

}  // namespace

MenuBar::MenuBar(TMainMenu& menu, FontTable& fonts, int width) : Fl_Menu_Bar(0, 0, width, Height), menu_(menu) {
    Fl::set_labeltype(HintLabel, DrawHintLabel, MeasureHintLabel);
    box(FL_FLAT_BOX);
    down_box(FL_FLAT_BOX);
    selection_color(Highlight);
    textfont(fonts.Face(TFont{}));
    textsize(FontTable::Size(TFont{}));
    menu_.OnChange = [bar = std::weak_ptr<MenuBar*>(self_)] {
        if (auto alive = bar.lock()) (*alive)->Rebuild();
    };
    Rebuild();
}

// The arrays an open menu or a running command may still point into live one rebuild longer.
void MenuBar::Rebuild() {
    oldLabels_ = std::move(labels_);
    oldItems_ = std::move(items_);
    labels_.clear();
    items_.clear();
    for (TMenuItem* top : menu_.Menus()) {
        if (!top->Visible()) continue;
        Add(*top);
        items_.back().flags = FL_SUBMENU;
        for (TMenuItem* item : top->Items())
            if (item->Visible()) Add(*item);
        items_.push_back(Fl_Menu_Item{});
    }
    items_.push_back(Fl_Menu_Item{});
    menu(items_.data());
    highlighted_ = nullptr;
    redraw();
}

void MenuBar::Add(TMenuItem& item) {
    const std::string text = ToFltkLabel(item.Caption());
    const LabelHeader header{this, &item};
    auto label = std::make_unique<char[]>(sizeof header + text.size() + 1);
    std::memcpy(label.get(), &header, sizeof header);
    std::memcpy(label.get() + sizeof header, text.c_str(), text.size() + 1);
    Fl_Menu_Item entry{};
    entry.text = label.get() + sizeof header;
    entry.shortcut_ = ShortcutOf(item);
    entry.callback_ = Chosen;
    entry.user_data_ = &item;
    entry.labeltype_ = HintLabel;
    items_.push_back(entry);
    labels_.push_back(std::move(label));
}

// The menu bar itself draws its titles plainly at every expose: only the open menus' windows tell
// what is highlighted.
void MenuBar::Drawn(TMenuItem& item, bool highlighted) {
    if (Fl_Window::current() == window()) return;
    if (highlighted) {
        highlighted_ = &item;
        opened_ = true;
        Application().SetHint(item.Hint());
    } else if (highlighted_ == &item) {
        highlighted_ = nullptr;
        Application().SetHint(u"");
    }
}

// A menu that closes takes its hint along, before the chosen command runs.
void MenuBar::EndMenu() {
    highlighted_ = nullptr;
    if (!opened_) return;
    opened_ = false;
    Application().SetHint(u"");
}

void MenuBar::Chosen(Fl_Widget* bar, void* item) {
    if (auto* self = dynamic_cast<MenuBar*>(bar)) self->EndMenu();
    static_cast<TMenuItem*>(item)->Click();
}

// The chosen command may close the window, and the bar with it.
int MenuBar::handle(int event) {
    Fl_Widget_Tracker alive(this);
    const int handled = Fl_Menu_Bar::handle(event);
    if (alive.exists()) EndMenu();
    return handled;
}

}  // namespace ui::fltk
