/*
 * Implements actions and the list that holds them. An action runs its OnExecute through Dispatch
 * only while enabled. The list maps a shortcut to the first action among its components that
 * carries it.
 */
#include "ui/actions.h"

#include "ui/dispatch.h"

namespace ui {

TAction::TAction(TComponent* owner, UString name, UString category, UString caption, UString hint,
                 TShortCut shortCut, int imageIndex)
    : TComponent(owner, std::move(name)), category_(std::move(category)), caption_(std::move(caption)),
      hint_(std::move(hint)), shortCut_(shortCut), imageIndex_(imageIndex) {}

bool TAction::Execute() {
    // Returns false both when the action is disabled and when no handler is set; true means the
    // handler was handed to Dispatch.
    if (!Enabled || !OnExecute) return false;
    Dispatch(OnExecute);
    return true;
}

TAction& TActionList::Add(UString name, UString category, UString caption, UString hint, TShortCut shortCut,
                          int imageIndex) {
    return Make<TAction>(std::move(name), std::move(category), std::move(caption), std::move(hint), shortCut,
                         imageIndex);
}

bool TActionList::HandleShortCut(TShortCut shortCut) {
    // An empty shortcut matches nothing, even though actions made without a shortcut hold an empty
    // one.
    if (!shortCut) return false;
    for (const auto& component : Components()) {
        auto* action = dynamic_cast<TAction*>(component.get());
        // The first match decides. If that action is disabled, false comes back and later actions
        // with the same shortcut are not tried.
        if (action && action->ShortCut() == shortCut) return action->Execute();
    }
    return false;
}

}  // namespace ui
