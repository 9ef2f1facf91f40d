/*
 * Each setter stores the value and returns early when it equals the stored one; only then does
 * Notify tell the peer, if there is one. A control therefore works with no peer at all. A control
 * joins its parent's list of held controls when made and leaves it when destroyed. Focus lives in
 * the form at the root.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/dispatch.h"
#include "ui/form.h"

namespace ui {

TControl::TControl(TComponent* owner, TWinControl* parent, UString name)
    : TComponent(owner, std::move(name)), parent_(parent) {
    if (parent_) {
        // A new control copies its parent's font once; later changes to the parent's font do not
        // reach it.
        font_ = parent_->Font();
        parent_->controls_.push_back(this);
    }
}

TControl::~TControl() {
    // The peer is released before the control leaves its parent's list.
    peer_.reset();
    if (parent_) std::erase(parent_->controls_, this);
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    // Walks up to the topmost parent, and gives null when that root is not a form.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int left, int top, int width, int height) { SetBoundsRect({left, top, width, height}); }

void TControl::SetBoundsRect(const TRect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    Notify(Change::Bounds);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Notify(Change::Visible);
}

bool TControl::Showing() const { return visible_ && (!parent_ || parent_->Showing()); }

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Notify(Change::Enabled);
}

void TControl::SetText(UStringView text) {
    // Filtering comes before the comparison, so text that is cut to an edit box's maximum length
    // and then equals the stored text sends nothing.
    UString filtered = FilterText(text);
    if (filtered == text_) return;
    text_ = std::move(filtered);
    TextChanged();
    Notify(Change::Text);
}

void TControl::SetFont(const TFont& font) {
    if (font == font_) return;
    font_ = font;
    FontChanged();
    Notify(Change::Font);
}

void TControl::SetBold(bool bold) {
    // The change is made on a copy, so SetFont's equality test still compares against the old
    // font.
    TFont font = font_;
    font.Bold = bold;
    SetFont(font);
}

void TControl::SetFontColor(TColor color) {
    TFont font = font_;
    font.Color = color;
    SetFont(font);
}

void TControl::SetHint(UStringView hint) {
    if (hint == hint_) return;
    hint_ = UString(hint);
    Notify(Change::Hint);
}

void TControl::SetShowHint(bool show) {
    if (show == showHint_) return;
    showHint_ = show;
    Notify(Change::Hint);
}

void TControl::Click() {
    if (!Showing() || !Enabled() || !OnClick) return;
    Dispatch(OnClick);
}

void TControl::MouseMove() {
    if (OnMouseMove) Dispatch(OnMouseMove);
}

void TControl::Repaint() {
    if (peer_) peer_->Repaint();
}

void TControl::Notify(Change what) {
    if (peer_) peer_->Changed(what);
}

void TWinControl::SetFocus() {
    if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

}  // namespace ui
