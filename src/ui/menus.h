#pragma once
// The main menu: menus of items, each with a caption ("&" marks the access key), a hint and a
// command, or an action that lends it caption, hint and command. Items belong to the menu's
// owner, the form, like its controls.
#include <functional>
#include <vector>

#include "ui/component.h"

namespace ui {

class TAction;
class TMainMenu;

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, UString name, TMainMenu& menu, TMenuItem* parent, UString caption, UString hint);

    TMenuItem* Parent() const { return parent_; }  // null for a menu of the bar
    const std::vector<TMenuItem*>& Items() const { return items_; }
    TMenuItem& Add(UString name, UString caption, UString hint = {});

    const UString& Caption() const;
    const UString& Hint() const;
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible, and so is the menu that holds it.
    bool Showing() const { return visible_ && (!parent_ || parent_->Showing()); }
    void SetAction(TAction* action) { action_ = action; }
    TAction* Action() const { return action_; }
    std::function<void()> OnClick;

    // A choice by the user or a program: runs the action or the handler.
    void Click();

private:
    TMainMenu& menu_;
    TMenuItem* parent_;
    std::vector<TMenuItem*> items_;
    UString caption_, hint_;
    bool visible_ = true;
    TAction* action_ = nullptr;
};

// The form's menu bar: its top-level items are the menus.
class TMainMenu : public TComponent {
public:
    using TComponent::TComponent;
    const std::vector<TMenuItem*>& Menus() const { return menus_; }
    TMenuItem& AddMenu(UString name, UString caption, UString hint = {});
    // Told when an item's visibility changes, so that a backend can rebuild the bar.
    std::function<void()> OnChange;

private:
    std::vector<TMenuItem*> menus_;
};

// The caption without its "&" marks ("&&" stands for "&").
UString StripHotKey(UStringView caption);

}  // namespace ui
