#pragma once
// The component tree: every component has an owner, which destroys it, and a name unique among
// the owner's components.
#include <memory>
#include <vector>

#include "base/ustring.h"

namespace ui {

class TComponent {
public:
    TComponent(TComponent* owner, UString name);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const UString& Name() const { return name_; }
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    // A component this one owns, by name (without regard to case, as names are); null when none.
    TComponent* FindComponent(UStringView name) const;

    // Creates a component owned by this one: T(this, args...).
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& result = *component;
        components_.push_back(std::move(component));
        return result;
    }

    // Destroys one owned component now, before its owner goes: a window shown once, a probe
    // control. Does nothing for a component this one does not own.
    void DestroyComponent(TComponent& component);

protected:
    // Destroys the owned components, last made first, so a control always goes before the
    // panel that holds it.
    void DestroyComponents();

private:
    TComponent* owner_;
    UString name_;
    std::vector<std::unique_ptr<TComponent>> components_;
};

// A component made for one job: its owner destroys it when the job ends, on every way out.
template <class T>
class TScopedComponent {
public:
    explicit TScopedComponent(T& component) : component_(&component) {}
    ~TScopedComponent() {
        if (component_->Owner()) component_->Owner()->DestroyComponent(*component_);
    }
    TScopedComponent(const TScopedComponent&) = delete;
    TScopedComponent& operator=(const TScopedComponent&) = delete;

    T& operator*() const { return *component_; }
    T* operator->() const { return component_; }

private:
    T* component_;
};

}  // namespace ui
