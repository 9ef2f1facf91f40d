#pragma once
// Actions: commands with a caption, a hint and a shortcut, shared by menu items and keys.
#include <functional>

#include "ui/component.h"
#include "ui/types.h"

namespace ui {

class TAction : public TComponent {
public:
    TAction(TComponent* owner, UString name, UString category, UString caption, UString hint,
            TShortCut shortCut = {}, int imageIndex = -1);

    const UString& Category() const { return category_; }
    const UString& Caption() const { return caption_; }
    const UString& Hint() const { return hint_; }
    TShortCut ShortCut() const { return shortCut_; }
    int ImageIndex() const { return imageIndex_; }
    bool Enabled = true;
    std::function<void()> OnExecute;

    // Runs the handler through the dispatch point; false when there is none to run.
    bool Execute();

private:
    UString category_, caption_, hint_;
    TShortCut shortCut_;
    int imageIndex_;
};

// Holds the form's actions; a shortcut on the form runs the first action that has it.
class TActionList : public TComponent {
public:
    using TComponent::TComponent;
    TAction& Add(UString name, UString category, UString caption, UString hint, TShortCut shortCut = {},
                 int imageIndex = -1);
    bool HandleShortCut(TShortCut shortCut);
};

}  // namespace ui
