/*
 * Implements the form's sizing, its focus and keyboard order, key routing, and the modal and
 * non-modal ways a window is shown and closed. OnCloseQuery, OnCreate, hints and key routing run
 * through Dispatch. ShowModal and ShowWhileWaiting set modal_ around the backend's loop, so
 * SetModalResult and Close ask OnCloseQuery instead of hiding the window. While that query runs,
 * closing_ stops a result set from inside it from asking again.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/actions.h"
#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/peer_factory.h"
#include "ui/role_button.h"
#include "ui/stdctrls.h"

namespace ui {

TForm::TForm(TComponent* owner, UString name) : TWinControl(owner, nullptr, std::move(name)) {}

TForm::~TForm() { Application().FormDestroyed(*this); }

void TForm::SetClientSize(int width, int height) {
    const TRect b = BoundsRect();
    // Only the size changes and the position stays. The call reaches the override below, which
    // tells the controls.
    SetBoundsRect({b.Left, b.Top, width, height});
}

// The controls docked to an edge (the status bar) lie where the window's size puts them: their
// peers learn of each new size too.
void TForm::SetBoundsRect(const TRect& bounds) {
    const TRect before = BoundsRect();
    TWinControl::SetBoundsRect(bounds);
    // An unchanged rectangle tells no peer, for instance SetClientSize called with the current
    // size.
    if (BoundsRect() == before) return;
    for (TControl* control : Controls())
        if (ControlPeer* peer = control->Peer()) peer->Changed(Change::Bounds);
}

bool TForm::FixedSize() const {
    const TSizeConstraints& c = Constraints;
    // A sizeable border still counts as fixed when min and max are equal and nonzero in both
    // directions, for instance 300x200 for both. Two zeros mean no limit, so they do not fix the
    // size.
    return BorderStyle != TBorderStyle::Sizeable ||
           (c.MinWidth > 0 && c.MinWidth == c.MaxWidth && c.MinHeight > 0 && c.MinHeight == c.MaxHeight);
}

namespace {

void Enter(TWinControl* control) {
    // Only single-line edits select all their text on entry; a memo is left as it is.
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && !dynamic_cast<TMemo*>(control)) edit->SelectAll();
}

}  // namespace

void TForm::SetActiveControl(TWinControl* control) {
    // Setting the same control again neither selects its text nor notifies.
    if (control == activeControl_) return;
    activeControl_ = control;
    Enter(control);
    Notify(Change::Focus);
}

namespace {

void CollectTabList(const TWinControl& parent, std::vector<TWinControl*>& out) {
    std::vector<TWinControl*> children;
    for (TControl* control : parent.Controls())
        if (auto* win = dynamic_cast<TWinControl*>(control)) children.push_back(win);
    // A stable sort keeps creation order among equal tab orders.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : children) {
        // A negative tab order leaves the child out, and with a container, all of its children
        // too.
        if (child->TabOrder() < 0) continue;
        if (!child->Controls().empty()) CollectTabList(*child, out);  // a container passes the focus on
        else out.push_back(child);
    }
}

}  // namespace

std::vector<TWinControl*> TForm::TabList() const {
    std::vector<TWinControl*> list;
    CollectTabList(*this, list);
    return list;
}

void TForm::SelectNext(bool forward) {
    std::vector<TWinControl*> list = TabList();
    std::erase_if(list, [](TWinControl* c) { return !c->CanFocus(); });
    if (list.empty()) return;
    auto current = std::find(list.begin(), list.end(), activeControl_);
    // With no focused control in the list, the start is chosen so the step lands on the first
    // control going forward or on the last going back. With 4 controls, forward from 3 gives 0 and
    // back from 0 gives 3.
    size_t index = current == list.end() ? (forward ? list.size() - 1 : 0) : current - list.begin();
    index = forward ? (index + 1) % list.size() : (index + list.size() - 1) % list.size();
    SetActiveControl(list[index]);
}

bool TForm::HandleShortCut(TShortCut shortCut) {
    // The first action list, in component order, that takes the shortcut wins.
    for (const auto& component : Components())
        if (auto* list = dynamic_cast<TActionList*>(component.get()); list && list->HandleShortCut(shortCut))
            return true;
    return false;
}

namespace {

// A letter or digit without Ctrl or Alt is typing, which the focused control takes.
bool RouteKey(TForm& form, TShortCut key) {
    const bool plain = !key.Ctrl && !key.Alt;
    switch (key.Key) {
        case KeyTab:
            // Tab with Ctrl or Alt is left to the focused control.
            if (!plain) return false;
            form.SelectNext(!key.Shift);
            return true;
        // Enter is taken only without Ctrl or Alt and only when PressButtonForKey reports a press;
        // otherwise the focused control gets it.
        case KeyEnter: return plain && PressButtonForKey(form, true);
        // Escape is taken whatever PressButtonForKey returns.
        case KeyEscape: PressButtonForKey(form, false); return true;
        default: return !plain && form.HandleShortCut(key);
    }
}

}  // namespace

bool TForm::HandleKey(TShortCut key) {
    bool taken = false;
    Dispatch([&] { taken = RouteKey(*this, key); });
    return taken;
}

void TForm::MouseOver(TControl* control) {
    // The form itself counts as the background, so it brings no hint of its own.
    if (control == this) control = nullptr;
    Dispatch([&] { Application().SetHint(control ? control->Hint() : UString()); });
    (control ? *control : *this).MouseMove();
}

std::uintptr_t TForm::Handle() const { return Application().Widgets().WindowHandle(*this); }

// A window hidden after an earlier showing is visible again while it runs.
TModalResult TForm::ShowModal() {
    // The result is reset before the loop, so one left from an earlier showing does not carry
    // over.
    modalResult_ = mrNone;
    modal_ = true;
    SetVisible(true);
    Application().Widgets().RunModal(*this);
    // modal_ is cleared before Hide, so Close and SetModalResult act as on a non-modal window
    // afterwards.
    modal_ = false;
    Hide();
    return modalResult_;
}

void TForm::ShowWhileWaiting(const std::function<bool()>& finished) {
    modal_ = true;
    Show();
    Application().Widgets().RunWhileWaiting(*this, finished);
    modal_ = false;
    Hide();
}

// The focus enters the active control again as the window appears.
void TForm::Show() {
    // The active control's text is selected again on each showing, even though SetActiveControl
    // ignores an unchanged control.
    Enter(activeControl_);
    SetVisible(true);
    Application().Widgets().ShowForm(*this);
}

void TForm::Hide() {
    SetVisible(false);
    Application().Widgets().HideForm(*this);
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    // The result is stored first. Nothing more is asked outside a modal showing, for mrNone, or
    // while the close query itself is running.
    if (!modal_ || result == mrNone || closing_) return;
    closing_ = true;
    const bool canClose = CloseQuery();
    closing_ = false;
    // A refusal clears the result, so the modal loop keeps running.
    if (!canClose) modalResult_ = mrNone;
}

bool TForm::CloseQuery() {
    bool canClose = false;
    // With no handler the window may close. canClose starts false, so a handler that does not
    // return leaves the window open.
    Dispatch([&] { canClose = !OnCloseQuery || OnCloseQuery(); });
    return canClose;
}

// A modal window is asked by SetModalResult, once.
void TForm::Close() {
    // A modal window only gets mrCancel here. SetModalResult asks the close query, and ShowModal
    // hides the window when its loop ends.
    if (modal_) return SetModalResult(mrCancel);
    if (!CloseQuery()) return;
    // Closing the main window ends the application instead of hiding it.
    if (Application().MainForm() == this) Application().Terminate();
    else Hide();
}

void TForm::DoCreate() {
    if (OnCreate) Dispatch(OnCreate);
}

std::unique_ptr<ControlPeer> TForm::MakePeer(PeerFactory& factory) { return factory.Form(*this); }

}  // namespace ui
