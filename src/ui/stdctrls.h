#pragma once
// Labels, edit boxes, memos, push buttons and combo boxes.
#include <functional>
#include <memory>
#include <vector>

#include "ui/control.h"

namespace ui {

// Sizes itself to its text whenever the text or the font changes. A word-wrapping label keeps
// the width it is given and breaks its text to fit it; its height follows the broken text.
class TLabel : public TControl {
public:
    using TControl::TControl;
    bool AutoSize = true;
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    void SetBoundsRect(const TRect& bounds) override;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

protected:
    void TextChanged() override { AdjustSize(); }
    void FontChanged() override { AdjustSize(); }

private:
    void AdjustSize();
    bool wordWrap_ = false;
};

// A label that is a window of its own: it sizes itself to its text as a label does.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

class TEdit : public TWinControl {
public:
    using TWinControl::TWinControl;

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    char16_t PasswordChar = 0;

    // The selection, in characters.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelection(int start, int length);
    void SelectAll() { SetSelection(0, static_cast<int>(Text().size())); }
    UString SelText() const;

    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // What the user typed, replacing the text: the caret then stands at its end.
    void TypeText(UStringView text);
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

protected:
    UString FilterText(UStringView text) const override;
    void TextChanged() override;

private:
    void ReplaceSelection(UStringView text);
    int maxLength_ = 0;  // 0: no limit
    int selStart_ = 0;
    int selLength_ = 0;
};

// A multi-line edit box used as a list of lines.
class TMemo : public TEdit {
public:
    using TEdit::TEdit;
    bool WordWrap = true;

    const std::vector<UString>& Lines() const { return lines_; }
    void Clear();
    // Appends text as lines: line breaks in it start further lines.
    void Append(UStringView text);
    void SetLines(std::vector<UString> lines);
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

protected:
    void TextChanged() override;

private:
    void SyncText();
    std::vector<UString> lines_;
    bool syncing_ = false;
};

class TButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool Default = false;  // pressed by Enter
    bool Cancel = false;   // pressed by Escape
    TModalResult ModalResult = mrNone;
    UString Glyph;  // name of the picture shown beside the caption; empty: none

    // A press by the user or by a program; does nothing while hidden or disabled. The window
    // then takes the button's modal result.
    void Click() override;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;
};

class TComboBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool DropDownList = false;  // choose only from Items
    const std::vector<UString>& Items() const { return items_; }
    void SetItems(std::vector<UString> items);
    int ItemIndex() const;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

private:
    std::vector<UString> items_;
};

}  // namespace ui
