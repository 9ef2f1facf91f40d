#pragma once
// A form's window: a top-level window of the form class at exactly the form's client size, its
// menu bar above the client area, a child window for each control. The form keeps the keys it
// handles before the focused control (Tab, shortcuts, Enter, Escape) and learns of each focus
// change and of the control under the mouse.
#include <memory>

#include "ui/form.h"
#include "ui/win32/menu_bar.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

class FormPeer : public ControlPeer, public HostPeer {
public:
    FormPeer(TForm& form, Toolkit& toolkit);
    ~FormPeer() override;
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    void Changed(Change what) override;
    void Repaint() override;
    HWND ClientWindow() const override { return window_; }

    void Show();
    void Hide();
    HWND Window() const { return window_; }
    TForm& Form() const { return form_; }

    // A key for the form before the focused control sees it; true when the form took it.
    bool HandleKey(const MSG& message);
    // After a message of this window or its children: the focus and the mouse, told to the form.
    void AfterMessage(const MSG& message);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The peer of the form a window belongs to; null for other windows.
    static FormPeer* OfWindow(HWND window);
    // The peer of a form whose window this backend made; null for another form.
    static FormPeer* Of(const TForm& form);

private:
    void FitClientSize();
    void PlaceOnFirstShow();
    void ShowFocus();
    void FollowFocus();
    void FollowMouse(HWND under);
    void LimitTracking(MINMAXINFO& limits) const;

    TForm& form_;
    Toolkit& toolkit_;
    HWND window_ = nullptr;
    std::unique_ptr<MenuBar> menuBar_;
    bool placed_ = false;
    bool fitting_ = false;  // while the program itself sizes the window, no limits apply
};

}  // namespace ui::win32
