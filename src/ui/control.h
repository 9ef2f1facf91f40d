#pragma once
// Controls: components with a place on a window. A control keeps its whole state; a backend's peer
// only renders it and turns user input into the same calls a program would make.
#include <functional>
#include <memory>
#include <vector>

#include "ui/component.h"
#include "ui/peer.h"
#include "ui/types.h"

namespace ui {

class TWinControl;
class TForm;
class PeerFactory;

using TNotifyEvent = std::function<void()>;

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent, UString name);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    TForm* ParentForm() const;

    const TRect& BoundsRect() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    virtual void SetBoundsRect(const TRect& bounds);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible, and so are all its parents.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The caption of a label, button or panel, the text of an edit box.
    const UString& Text() const { return text_; }
    void SetText(UStringView text);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    void SetBold(bool bold);

    void SetFontColor(TColor color);

    const UString& Hint() const { return hint_; }
    void SetHint(UStringView hint);
    // Whether the hint shows as a tooltip beside the control; otherwise only the status bar takes it.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    // A click by the user or a program; does nothing while hidden or disabled.
    TNotifyEvent OnClick;
    virtual void Click();
    // The mouse moving over the control.
    TNotifyEvent OnMouseMove;
    void MouseMove();

    // The peer the backend makes for this kind of control; null for a control that shows nothing of
    // its own.
    virtual std::unique_ptr<ControlPeer> MakePeer(PeerFactory&) { return nullptr; }
    void SetPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }
    ControlPeer* Peer() const { return peer_.get(); }
    // Paints at once, while a command keeps the program busy.
    void Repaint();

protected:
    void Notify(Change what);
    // A subclass may adjust text before it is stored (an edit box's maximum length) and follow
    // each change (a memo's lines, a label's size).
    virtual UString FilterText(UStringView text) const { return UString(text); }
    virtual void TextChanged() {}
    virtual void FontChanged() {}

private:
    TWinControl* parent_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    UString text_;
    TFont font_;
    UString hint_;
    bool showHint_ = false;
    std::unique_ptr<ControlPeer> peer_;
};

// A control that can hold others and take the keyboard focus.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    // The owned components go while the list of held controls still exists.
    ~TWinControl() override { DestroyComponents(); }

    const std::vector<TControl*>& Controls() const { return controls_; }

    // Position in the keyboard focus order among the parent's focusable controls; -1 when the
    // control cannot take the focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabOrder_ >= 0; }
    bool CanFocus() const { return TabStop() && Showing() && Enabled(); }
    // Makes this the form's active control.
    void SetFocus();
    bool Focused() const;

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
};

}  // namespace ui
