#pragma once
// Windows: top-level controls with a caption, a menu, actions, a focused control and, when shown
// modally, a result.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/control.h"

namespace ui {

class TMainMenu;

enum class TBorderStyle { Sizeable, Dialog, ToolWindow };
enum class TPosition { Designed, Default, ScreenCenter };

struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // outer size; 0: no limit
};

class TForm : public TWinControl {
public:
    TForm(TComponent* owner, UString name);
    ~TForm() override;

    // The client area's size; BoundsRect holds the position and this size.
    int ClientWidth() const { return BoundsRect().Width; }
    int ClientHeight() const { return BoundsRect().Height; }
    void SetClientSize(int width, int height);
    void SetBoundsRect(const TRect& bounds) override;

    TBorderStyle BorderStyle = TBorderStyle::Sizeable;
    TPosition Position = TPosition::Default;
    TSizeConstraints Constraints;
    bool StayOnTop = false;
    TMainMenu* Menu = nullptr;
    UString Icon;  // picture name; empty: the application's
    // The user cannot size the window: its border does not size, or its constraints allow one size.
    bool FixedSize() const;

    TWinControl* ActiveControl() const { return activeControl_; }
    // Gives the control the focus; a single-line edit box entered so shows its text selected.
    void SetActiveControl(TWinControl* control);
    // The focusable controls in keyboard order: each parent's children by tab order, depth first.
    std::vector<TWinControl*> TabList() const;
    // Moves the focus to the next (or previous) control in keyboard order.
    void SelectNext(bool forward = true);

    // Runs the first action, among the form's action lists, with that shortcut.
    bool HandleShortCut(TShortCut shortCut);
    // A key pressed on the window, before its focused control sees it: Tab moves the focus, Ctrl or
    // Alt with a letter or digit is a shortcut, Enter and Escape press a button. Escape is always
    // the window's, and never closes it. True when the window took the key; the focused control
    // then never sees it.
    bool HandleKey(TShortCut key);
    // The mouse moved over one of the window's controls, or over its background (null, or the
    // form itself): the application takes that control's hint (none over the background), and the
    // control, or the window, hears of the move.
    void MouseOver(TControl* control);

    std::uintptr_t Handle() const;

    TModalResult ModalResult() const { return modalResult_; }
    // While the window is shown modally, a result other than mrNone asks OnCloseQuery first: a
    // refusal, or an exception on the way (which goes to the exception hook), puts the result
    // back to mrNone and the window stays open.
    void SetModalResult(TModalResult result);
    bool Modal() const { return modal_; }
    TModalResult ShowModal();
    // Shown as a modal window while work elsewhere goes on, until finished() returns true; then
    // hidden again.
    void ShowWhileWaiting(const std::function<bool()>& finished);
    void Show();
    void Hide();
    // Asks OnCloseQuery, then closes: a modal window ends with mrCancel, the main window ends
    // the program, any other window hides. A close query that fails keeps the window open.
    void Close();
    std::function<bool()> OnCloseQuery;  // false keeps the window open

    // The creation handler: run once the window's design exists, through the dispatch point.
    std::function<void()> OnCreate;
    void DoCreate();

    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

private:
    bool CloseQuery();

    TWinControl* activeControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool closing_ = false;  // in OnCloseQuery: a result set by the handler is taken as it is
};

}  // namespace ui
