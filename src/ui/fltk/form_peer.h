#pragma once
// A form's window: the menu bar on top, the client area below it at the form's client size, a
// widget for each control. The form keeps the keys it handles before the focused control (Tab,
// shortcuts, Enter, Escape) and learns of each focus change and of the control under the mouse.
#include <memory>

#include <FL/Fl_Double_Window.H>

#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/form.h"

namespace ui::fltk {

class FormPeer;
class MenuBar;

class FormWindow : public Tagged<Fl_Double_Window> {
public:
    FormWindow(TForm& form, FormPeer& peer, int width, int height);
    FormPeer& Peer() const { return peer_; }

private:
    FormPeer& peer_;
};

class FormPeer : public ControlPeer, public GroupHost {
public:
    FormPeer(TForm& form, Toolkit& toolkit);
    ~FormPeer() override;
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    void Changed(Change what) override;
    void Repaint() override;
    Fl_Group* Group() override;
    TRect ClientOrigin() const override;

    // The peer of a form whose window this backend made; null for another form.
    static FormPeer* Of(const TForm& form);

    void Show();
    void Hide();
    FormWindow* Window() const { return window_.get(); }
    MenuBar* Menu() const { return menuBar_; }

    // A key for the form before the focused widget sees it; true when the form took it.
    bool HandleKey();
    // After FLTK handled an event of this window: the focus and the mouse, told to the form.
    void AfterEvent(int event);

private:
    void SetSizeRange();
    void PlaceOnFirstShow();
    void ShowFocus();
    void FollowFocus();
    void FollowMouse(int event);
    // The application's cursor over this window too, whatever a widget under the mouse set.
    void ShowCursor();

    TForm& form_;
    Toolkit& toolkit_;
    std::unique_ptr<FormWindow> window_;
    MenuBar* menuBar_ = nullptr;  // a child of the window
    bool placed_ = false;
};

// The pointer FLTK shows for the application's cursor.
Fl_Cursor PointerOf(TCursor cursor);

// The window that shows a form; null before the form is first shown.
FormWindow* WindowOf(const TForm& form);

}  // namespace ui::fltk
