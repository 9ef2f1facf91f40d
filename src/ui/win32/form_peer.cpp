#include "ui/win32/form_peer.h"

#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/extctrls.h"
#include "ui/role_button.h"
#include "ui/stdctrls.h"
#include "ui/win32/colors.h"
#include "ui/win32/peer_factory.h"
#include "ui/win32/window_classes.h"

namespace ui::win32 {

namespace {

struct FrameStyle {
    DWORD style, exStyle;
};

FrameStyle StyleOf(const TForm& form) {
    DWORD exStyle = form.StayOnTop ? WS_EX_TOPMOST : 0;
    switch (form.BorderStyle) {
        case TBorderStyle::Sizeable: return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, exStyle};
        case TBorderStyle::Dialog:
            return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, exStyle | WS_EX_DLGMODALFRAME};
        case TBorderStyle::ToolWindow:
            return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, exStyle | WS_EX_TOOLWINDOW};
    }
    return {WS_OVERLAPPEDWINDOW, exStyle};
}

bool IsFixedSize(const TForm& form) {
    const TSizeConstraints& c = form.Constraints;
    return form.BorderStyle != TBorderStyle::Sizeable ||
           (c.MinWidth > 0 && c.MinWidth == c.MaxWidth && c.MinHeight > 0 && c.MinHeight == c.MaxHeight);
}

// Other forms belong to the main window: they stay above it and go with it.
HWND OwnerOf(const TForm& form) {
    TForm* main = Application().MainForm();
    if (!main || main == &form) return nullptr;
    auto* peer = dynamic_cast<FormPeer*>(main->Peer());
    return peer ? peer->Window() : nullptr;
}

// The key as the system's shortcuts name it: letters upper-case, digits as they are.
char16_t ShortCutKey(WPARAM key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<char16_t>(key);
    return 0;
}

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

// The control whose window this is, or the nearest above it: a combo box's inner edit box leads
// to the combo box.
TControl* ControlAt(HWND window, HWND form) {
    for (; window && window != form; window = ::GetParent(window))
        if (Win32Peer* peer = Win32Peer::FromWindow(window)) return &peer->Control();
    return nullptr;
}

}  // namespace

FormPeer::FormPeer(TForm& form, Backend& backend) : form_(form), backend_(backend) {
    const FrameStyle frame = StyleOf(form);
    window_ = ::CreateWindowExW(frame.exStyle, FormClass, Wide(form.Text()).c_str(), frame.style, CW_USEDEFAULT,
                                CW_USEDEFAULT, form.ClientWidth(), form.ClientHeight(), OwnerOf(form), nullptr,
                                Instance(), this);
    if (!window_) throw Exception(u"Cannot create the window \"" + form.Text() + u"\"");
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(backend.fonts.Get(form.Font())), FALSE);
    if (!form.Icon.empty())
        if (HICON icon = backend.pictures.Icon(form.Icon)) ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (form.BorderStyle == TBorderStyle::Sizeable) {
        ::SendMessageW(window_, WM_SETICON, ICON_SMALL, ::GetClassLongPtrW(window_, GCLP_HICON));
    }
    if (form.Menu) menuBar_ = std::make_unique<MenuBar>(*form.Menu, window_);
    FitClientSize();
}

FormPeer::~FormPeer() {
    menuBar_.reset();
    // The controls' windows are its children: they go with it, their peers only let go.
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
}

FormPeer* FormPeer::OfWindow(HWND window) {
    HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    wchar_t className[16] = {};
    if (!root || !::GetClassNameW(root, className, 16) || std::wstring(className) != FormClass) return nullptr;
    return reinterpret_cast<FormPeer*>(::GetWindowLongPtrW(root, GWLP_USERDATA));
}

// The frame is whatever the system draws around the client area: the outer size follows from it,
// and a menu bar that wraps to two lines is allowed for by measuring the result.
void FormPeer::FitClientSize() {
    fitting_ = true;
    RECT outer{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    const FrameStyle frame = StyleOf(form_);
    ::AdjustWindowRectEx(&outer, frame.style, menuBar_ != nullptr, frame.exStyle);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    ::SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    ::GetClientRect(window_, &client);
    width += form_.ClientWidth() - client.right;
    height += form_.ClientHeight() - client.bottom;
    ::SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitting_ = false;
}

// A window whose size is fixed keeps the outer size that holds its client area; the designed
// outer limits assume one frame size and would cut the client area under another.
void FormPeer::FixedSize(MINMAXINFO& limits) const {
    if (fitting_) return;
    if (IsFixedSize(form_)) {
        RECT outer;
        ::GetWindowRect(window_, &outer);
        limits.ptMinTrackSize = limits.ptMaxTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
        return;
    }
    const TSizeConstraints& c = form_.Constraints;
    if (c.MinWidth > 0) limits.ptMinTrackSize.x = c.MinWidth;
    if (c.MinHeight > 0) limits.ptMinTrackSize.y = c.MinHeight;
    if (c.MaxWidth > 0) limits.ptMaxTrackSize.x = c.MaxWidth;
    if (c.MaxHeight > 0) limits.ptMaxTrackSize.y = c.MaxHeight;
}

void FormPeer::Changed(Change what) {
    switch (what) {
        case Change::Text: ::SetWindowTextW(window_, Wide(form_.Text()).c_str()); return;
        case Change::Focus: return ShowFocus();
        case Change::Bounds:
            FitClientSize();
            // Controls docked to an edge follow the new size.
            for (TControl* control : form_.Controls())
                if (control->Peer()) control->Peer()->Changed(Change::Bounds);
            return;
        default: return;
    }
}

void FormPeer::Repaint() {
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FormPeer::BuildControls(TWinControl& parent) {
    for (TControl* control : parent.Controls()) {
        if (!control->Peer()) {
            if (std::unique_ptr<Win32Peer> peer = MakePeer(*control, backend_)) {
                Win32Peer& made = *peer;
                control->SetPeer(std::move(peer));
                made.ShowAll();
            }
        }
        if (auto* inner = dynamic_cast<TWinControl*>(control)) BuildControls(*inner);
    }
}

void FormPeer::PlaceOnFirstShow() {
    if (placed_) return;
    placed_ = true;
    RECT outer;
    ::GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    switch (form_.Position) {
        case TPosition::Default: return;
        case TPosition::ScreenCenter:
            ::SetWindowPos(window_, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        case TPosition::Designed:
            ::SetWindowPos(window_, nullptr, form_.BoundsRect().Left, form_.BoundsRect().Top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
    }
}

void FormPeer::Show() {
    BuildControls(form_);
    PlaceOnFirstShow();
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    ShowFocus();
}

void FormPeer::Hide() { ::ShowWindow(window_, SW_HIDE); }

void FormPeer::ShowFocus() {
    if (backend_.following || !::IsWindowVisible(window_)) return;
    TWinControl* active = form_.ActiveControl();
    auto* peer = active ? dynamic_cast<Win32Peer*>(active->Peer()) : nullptr;
    if (!peer || !peer->Window()) return;
    ::SetFocus(peer->Window());
    peer->Changed(Change::Selection);  // taking the focus selects an edit box's whole text
}

bool FormPeer::HandleKey(const MSG& message) {
    const WPARAM key = message.wParam;
    const bool ctrl = KeyDown(VK_CONTROL), alt = message.message == WM_SYSKEYDOWN || KeyDown(VK_MENU),
               shift = KeyDown(VK_SHIFT);
    if (key == VK_TAB && !ctrl && !alt) {
        Dispatch([&] { form_.SelectNext(!shift); });
        return true;
    }
    if ((ctrl || alt) && ShortCutKey(key)) {
        bool handled = false;
        Dispatch([&] { handled = form_.HandleShortCut({ShortCutKey(key), ctrl, shift, alt}); });
        if (handled) return true;
    }
    if (key == VK_RETURN && !ctrl && !alt) return PressButtonForKey(form_, true);
    if (key == VK_ESCAPE) {
        PressButtonForKey(form_, false);
        return true;
    }
    return false;
}

void FormPeer::AfterMessage(const MSG& message) {
    FollowFocus();
    if (message.message == WM_MOUSEMOVE) FollowMouse(message.hwnd);
}


void FormPeer::FollowFocus() {
    auto* target = dynamic_cast<TWinControl*>(ControlAt(::GetFocus(), window_));
    if (!target || target == form_.ActiveControl()) return;
    FollowingUser following(backend_);
    Dispatch([&] { form_.SetActiveControl(target); });
}

// The hint of the control under the mouse, none over the window's background, as the system's
// application takes it.
void FormPeer::FollowMouse(HWND under) {
    TControl* control = ControlAt(under, window_);
    const UString hint = control ? control->Hint() : UString();
    if (hint != Application().Hint()) Dispatch([&] { Application().SetHint(hint); });
    // The control under the mouse hears of the move; over the background, the window itself.
    TControl& moved = control ? *control : static_cast<TControl&>(form_);
    moved.MouseMove();
}

LRESULT FormPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: Dispatch([&] { form_.Close(); }); return 0;
        case WM_COMMAND:
            if (lParam) {
                RouteCommand(wParam, lParam);
            } else if (TMenuItem* item = menuBar_ && HIWORD(wParam) == 0 ? menuBar_->Item(LOWORD(wParam)) : nullptr) {
                Dispatch([&] { item->Click(); });
            }
            return 0;
        case WM_MENUSELECT: {
            const UINT flags = HIWORD(wParam);
            TMenuItem* item = nullptr;
            if (menuBar_ && !(flags == 0xFFFF && !lParam)) {
                item = flags & MF_POPUP ? menuBar_->Popup(::GetSubMenu(reinterpret_cast<HMENU>(lParam), LOWORD(wParam)))
                                        : menuBar_->Item(LOWORD(wParam));
            }
            Dispatch([&] { Application().SetHint(item ? item->Hint() : UString()); });
            return 0;
        }
        case WM_SETCURSOR:
            // The program's cursor wins over every window's own, as long as it is not the default.
            if (Application().Cursor() != TCursor::Default && LOWORD(lParam) == HTCLIENT) {
                const bool busy = Application().Cursor() == TCursor::HourGlass;
                ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(busy ? IDC_WAIT : IDC_HAND)));
                return TRUE;
            }
            break;
        case WM_CTLCOLORSTATIC:
            if (TControl* control = ControlAt(reinterpret_cast<HWND>(lParam), window_)) {
                // A text on a coloured panel takes the panel's colour as its background.
                const auto* panel = dynamic_cast<const TPanel*>(control->Parent());
                const COLORREF background = SystemColor(panel ? panel->Color : clBtnFace);
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, SystemColor(control->Font().Color));
                ::SetBkColor(dc, background);
                ::SetDCBrushColor(dc, background);
                return reinterpret_cast<LRESULT>(::GetStockObject(DC_BRUSH));
            }
            break;
        case WM_GETMINMAXINFO: FixedSize(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
        default: break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* peer = static_cast<FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto* peer = reinterpret_cast<FormPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before the peer knows its window (during CreateWindowExW) get the defaults.
    if (!peer || peer->Window() != window) return ::DefWindowProcW(window, message, wParam, lParam);
    return peer->Handle(message, wParam, lParam);
}

}  // namespace ui::win32
