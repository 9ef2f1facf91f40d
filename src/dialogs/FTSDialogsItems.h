#pragma once
// The descriptions a configurable dialog is built from: its buttons and its input fields. Each
// fluent operation sets its field directly and returns the item, so that calls chain on Add.
#include <memory>

#include "FTSDialogsTypes.h"
#include "base/collection.h"
#include "base/string_list.h"
#include "ui/graphics.h"

namespace ui {
class TControl;
}

// What both kinds of description have: a caption, which is also the name they are listed by.
class TConfigurableDialogItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;

    const UString& Caption() const { return FCaption; }
    virtual void SetCaption(UStringView caption) { FCaption = UString(caption); }
    UString DisplayName() const override { return FCaption; }
    void SetDisplayName(UStringView name) override { SetCaption(name); }

protected:
    UString FCaption;
};

class TConfigurableDialogButton : public TConfigurableDialogItem {
public:
    using TConfigurableDialogItem::TConfigurableDialogItem;

    // Stores only a change, and then tells the collection.
    void SetCaption(UStringView caption) override;
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind) { FKind = kind; }
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault) { FDefault = isDefault; }
    const ui::TBitmap& Glyph() const { return FBitmap; }
    void SetGlyph(const ui::TBitmap& glyph) { FBitmap = glyph; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool isCancel) { FCancel = isCancel; }

    TConfigurableDialogButton& WithCaption(UStringView caption);
    TConfigurableDialogButton& Returns(TModalResult result);
    TConfigurableDialogButton& AsCancel();
    TConfigurableDialogButton& AsDefault();

    // From another button description.
    void Assign(const TPersistent& source) override;
    // Onto a button control (a ui::TBitBtn).
    using TPersistent::AssignTo;
    void AssignTo(ui::TControl& target) const;

private:
    TModalResult FModalResult = ui::mrNone;
    bool FDefault = false;
    TBitBtnKind FKind = bkCustom;
    ui::TBitmap FBitmap;
    bool FCancel = false;
};

class TConfigurableDialogEdit : public TConfigurableDialogItem {
public:
    using TConfigurableDialogItem::TConfigurableDialogItem;

    int MaxLength() const { return FMaxLength; }  // 0: no limit
    void SetMaxLength(int length) { FMaxLength = length; }
    bool IsPassword() const { return FIsPassword; }
    void SetIsPassword(bool isPassword) { FIsPassword = isPassword; }
    // Caption: the label's text; empty: no label.
    bool Focused() const { return FFocused; }
    // A new value clears Focused on every other field of the collection, so that one field at
    // most has the focus when the window opens.
    void SetFocused(bool focused);
    int Width() const { return FWidth; }  // in quarters of an average character; 0: the default
    void SetWidth(int width) { FWidth = width; }
    const UString& Value() const { return FValue; }
    void SetValue(UStringView value) { FValue = UString(value); }
    // The choices, made on first use; choices turn the field into a drop-down list.
    TStringList& ValueList() const;
    void SetValueList(const TStringList& choices) { ValueList().Assign(choices); }
    bool ValueMustBeInList() const { return FValueMustBeInList; }
    void SetValueMustBeInList(bool mustBeInList) { FValueMustBeInList = mustBeInList; }
    // Whether there are choices; asking makes no list.
    bool UseList() const { return FValueList && FValueList->Count() > 0; }

    TConfigurableDialogEdit& WithCaption(UStringView caption);
    TConfigurableDialogEdit& WithMaxLength(int length);
    TConfigurableDialogEdit& WithWidth(int width);
    TConfigurableDialogEdit& WithValue(UStringView value);
    TConfigurableDialogEdit& AsPassword();
    // Focused without clearing it on the other fields: when several have it, the last one wins.
    TConfigurableDialogEdit& SetTheFocus();

    // From another field description: its caption, maximum length and password look only.
    void Assign(const TPersistent& source) override;
    // From an edit box or a drop-down list: the text entered.
    void Assign(const ui::TControl& source);
    // Onto a label (the caption), an edit box (password look, maximum length) or a drop-down
    // list (choices, select-only).
    using TPersistent::AssignTo;
    void AssignTo(ui::TControl& target) const;

private:
    int FMaxLength = 0;
    bool FIsPassword = false;
    bool FFocused = false;
    int FWidth = 0;
    UString FValue;
    mutable std::unique_ptr<TStringList> FValueList;
    bool FValueMustBeInList = false;
};
