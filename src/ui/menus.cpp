/*
 * Builds the menu tree and says what a choice of an item does. The bar and every item are made by
 * the bar's owner, so they live as long as the form; the bar keeps its menus and each item keeps
 * its sub-items as non-owning pointers, plus a reference to its bar. An item with an action takes
 * caption, hint and command from that action, and otherwise uses its own text and OnClick. A
 * change of visibility is reported through the bar's OnChange.
 */
#include "ui/menus.h"

#include "ui/actions.h"
#include "ui/dispatch.h"

namespace ui {

TMenuItem::TMenuItem(TComponent* owner, UString name, TMainMenu& menu, TMenuItem* parent, UString caption,
                     UString hint)
    : TComponent(owner, std::move(name)), menu_(menu), parent_(parent), caption_(std::move(caption)), hint_(std::move(hint)) {}

TMenuItem& TMenuItem::Add(UString name, UString caption, UString hint) {
    // The owner of this item makes the new item, not the item itself, so items_ holds only a
    // pointer while the form owns the object.
    TMenuItem& item = Owner()->Make<TMenuItem>(std::move(name), menu_, this, std::move(caption), std::move(hint));
    items_.push_back(&item);
    return item;
}

const UString& TMenuItem::Caption() const { return action_ ? action_->Caption() : caption_; }

const UString& TMenuItem::Hint() const { return action_ ? action_->Hint() : hint_; }

void TMenuItem::SetVisible(bool visible) {
    // Setting the same value again returns here, so OnChange fires only on a real change.
    if (visible == visible_) return;
    visible_ = visible;
    if (menu_.OnChange) menu_.OnChange();
}

void TMenuItem::Click() {
    // An action takes precedence; OnClick runs through Dispatch only when no action is set.
    if (action_) action_->Execute();
    else if (OnClick) Dispatch(OnClick);
}

TMenuItem& TMainMenu::AddMenu(UString name, UString caption, UString hint) {
    TMenuItem& menu = Owner()->Make<TMenuItem>(std::move(name), *this, nullptr, std::move(caption), std::move(hint));
    menus_.push_back(&menu);
    return menu;
}

UString StripHotKey(UStringView caption) {
    UString out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Each "&" is skipped and the next character kept: "Save &As" gives "Save As", "A&&B"
        // gives "A&B", and a lone "&" at the end is dropped.
        if (caption[i] == u'&' && ++i == caption.size()) break;
        out += caption[i];
    }
    return out;
}

}  // namespace ui
