/*
 * Owned components live in the owner's list of unique pointers. Taking one out of the list
 * destroys it, either all at once when the owner goes or one at a time on request.
 */
#include "ui/component.h"

#include "base/strutils.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* owner, UString name) : owner_(owner), name_(std::move(name)) {}

TComponent::~TComponent() { DestroyComponents(); }

// Popping from the back destroys the newest first, and each destructor sees a list already shorter
// by one.
void TComponent::DestroyComponents() {
    while (!components_.empty()) components_.pop_back();
}

void TComponent::DestroyComponent(TComponent& component) {
    const auto owned = std::find_if(components_.begin(), components_.end(),
                                    [&](const auto& candidate) { return candidate.get() == &component; });
    if (owned == components_.end()) return;
    // Out of the list first: the component's destructor may look through its owner's list.
    std::unique_ptr<TComponent> going = std::move(*owned);
    components_.erase(owned);
}

TComponent* TComponent::FindComponent(UStringView name) const {
    // An empty name matches nothing, so unnamed components are never found.
    if (name.empty()) return nullptr;
    for (const auto& component : components_)
        if (SameTextIgnoringCase(component->Name(), name)) return component.get();
    return nullptr;
}

}  // namespace ui
