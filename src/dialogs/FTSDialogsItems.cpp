/*
 * Implements the button and field descriptions: fluent setters that write fields directly, copying
 * between descriptions, and transfer onto and back from the controls the builder makes. AssignTo
 * chooses what to do from the control's dynamic type and raises an assign error for a type it does
 * not handle.
 */
#include "FTSDialogsItems.h"

#include "ui/buttons.h"
#include "ui/stdctrls.h"

namespace {

// The character a password box shows for each one typed: a filled circle, in any font.
constexpr char16_t PasswordCircle = u'\u25CF';

// Sets a field and hands the item back, so that calls chain.
template <class Item, class Field, class Value>
Item& Chain(Item& item, Field& field, Value value) {
    // The value arrives by value and is moved in, so a UString the caller built is not copied a
    // second time.
    field = std::move(value);
    return item;
}

}  // namespace

void TConfigurableDialogButton::SetCaption(UStringView caption) {
    // An equal caption returns early, so Changed is never called for a caption that stays the
    // same.
    if (caption == FCaption) return;
    FCaption = UString(caption);
    Changed();
}

TConfigurableDialogButton& TConfigurableDialogButton::WithCaption(UStringView caption) {
    // Unlike SetCaption, this writes the field directly and does not call Changed.
    return Chain(*this, FCaption, UString(caption));
}
TConfigurableDialogButton& TConfigurableDialogButton::Returns(TModalResult result) {
    return Chain(*this, FModalResult, result);
}
TConfigurableDialogButton& TConfigurableDialogButton::AsCancel() { return Chain(*this, FCancel, true); }
TConfigurableDialogButton& TConfigurableDialogButton::AsDefault() { return Chain(*this, FDefault, true); }

void TConfigurableDialogButton::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TConfigurableDialogButton*>(&source);
    if (!other) return TCollectionItem::Assign(source);
    // Goes through SetCaption, so the collection is told only of a caption that differs.
    SetCaption(other->FCaption);
    FModalResult = other->FModalResult;
    FBitmap = other->FBitmap;
    FKind = other->FKind;
    FDefault = other->FDefault;
    FCancel = other->FCancel;
}

// A standard kind brings its own caption, result, picture and roles; only a custom button takes
// the description's.
void TConfigurableDialogButton::AssignTo(ui::TControl& target) const {
    auto* button = dynamic_cast<ui::TBitBtn*>(&target);
    if (!button) RaiseAssignError(typeid(*this), typeid(target));
    button->SetKind(FKind);
    if (FKind != bkCustom) return;
    button->SetText(FCaption);
    button->Default = FDefault;
    button->Cancel = FCancel;
    button->ModalResult = FModalResult;
    // An empty bitmap leaves the button's current glyph in place.
    if (!FBitmap.Empty()) button->SetGlyph(FBitmap);
}

void TConfigurableDialogEdit::SetFocused(bool focused) {
    if (focused == FFocused) return;
    FFocused = focused;
    // The loop runs for either new value, so setting false also clears the other fields. Items
    // that are not field descriptions fail the dynamic_cast and are skipped.
    for (int i = 0; i < Collection().Count(); ++i) {
        auto* other = dynamic_cast<TConfigurableDialogEdit*>(&Collection().Item(i));
        if (other && other != this) other->FFocused = false;
    }
}

TStringList& TConfigurableDialogEdit::ValueList() const {
    // The list is created on first call even from a const method, which is why the pointer is
    // mutable. UseList reads the pointer without creating a list.
    if (!FValueList) FValueList = std::make_unique<TStringList>();
    return *FValueList;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::WithCaption(UStringView caption) {
    return Chain(*this, FCaption, UString(caption));
}
TConfigurableDialogEdit& TConfigurableDialogEdit::WithMaxLength(int length) { return Chain(*this, FMaxLength, length); }
TConfigurableDialogEdit& TConfigurableDialogEdit::WithWidth(int width) { return Chain(*this, FWidth, width); }
TConfigurableDialogEdit& TConfigurableDialogEdit::WithValue(UStringView value) {
    return Chain(*this, FValue, UString(value));
}
TConfigurableDialogEdit& TConfigurableDialogEdit::AsPassword() { return Chain(*this, FIsPassword, true); }
TConfigurableDialogEdit& TConfigurableDialogEdit::SetTheFocus() { return Chain(*this, FFocused, true); }

void TConfigurableDialogEdit::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TConfigurableDialogEdit*>(&source);
    if (!other) return TCollectionItem::Assign(source);
    FCaption = other->FCaption;
    FMaxLength = other->FMaxLength;
    FIsPassword = other->FIsPassword;
}

void TConfigurableDialogEdit::Assign(const ui::TControl& source) {
    // Only an edit box or a drop-down list carries entered text. Any other control raises before
    // FValue changes.
    if (!dynamic_cast<const ui::TEdit*>(&source) && !dynamic_cast<const ui::TComboBox*>(&source))
        RaiseAssignError(typeid(source), typeid(*this));
    FValue = source.Text();
}

void TConfigurableDialogEdit::AssignTo(ui::TControl& target) const {
    // The label is tested first and each branch returns, so a control is handled by at most one
    // branch.
    if (auto* label = dynamic_cast<ui::TLabel*>(&target)) return label->SetText(FCaption);
    if (auto* edit = dynamic_cast<ui::TEdit*>(&target)) {
        if (FIsPassword) edit->PasswordChar = PasswordCircle;
        return edit->SetMaxLength(FMaxLength);
    }
    auto* list = dynamic_cast<ui::TComboBox*>(&target);
    if (!list) RaiseAssignError(typeid(*this), typeid(target));
    list->SetItems(ValueList().Lines());
    // This only ever turns DropDownList on; a false flag leaves the control's own setting
    // unchanged.
    if (FValueMustBeInList) list->DropDownList = true;
}
