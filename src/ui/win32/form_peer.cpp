#include "ui/win32/form_peer.h"

#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/extctrls.h"
#include "ui/win32/colors.h"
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

// Other forms belong to the main window: they stay above it and go with it.
HWND OwnerOf(const TForm& form) {
    TForm* main = Application().MainForm();
    if (!main || main == &form) return nullptr;
    FormPeer* peer = FormPeer::Of(*main);
    return peer ? peer->Window() : nullptr;
}

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

// The key as the form routes it: Tab, Enter and Escape by name, letters and digits as their
// virtual keys name them; no key for any other.
TShortCut KeyOf(const MSG& message) {
    const WPARAM key = message.wParam;
    TShortCut pressed{0, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), message.message == WM_SYSKEYDOWN || KeyDown(VK_MENU)};
    if (key == VK_TAB) pressed.Key = KeyTab;
    else if (key == VK_RETURN) pressed.Key = KeyEnter;
    else if (key == VK_ESCAPE) pressed.Key = KeyEscape;
    else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) pressed.Key = static_cast<char16_t>(key);
    return pressed;
}

// The control whose window this is, or the nearest above it: a combo box's inner edit box leads
// to the combo box.
TControl* ControlAt(HWND window, HWND form) {
    for (; window && window != form; window = ::GetParent(window))
        if (Win32Peer* peer = Win32Peer::FromWindow(window)) return &peer->Control();
    return nullptr;
}

}  // namespace

FormPeer::FormPeer(TForm& form, Toolkit& toolkit) : form_(form), toolkit_(toolkit) {
    const FrameStyle frame = StyleOf(form);
    window_ = ::CreateWindowExW(frame.exStyle, FormClass, Wide(form.Text()).c_str(), frame.style, CW_USEDEFAULT,
                                CW_USEDEFAULT, form.ClientWidth(), form.ClientHeight(), OwnerOf(form), nullptr,
                                Instance(), this);
    if (!window_) throw Exception(u"Cannot create the window \"" + form.Text() + u"\"");
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit.fonts.Get(form.Font())), FALSE);
    if (!form.Icon.empty())
        if (HICON icon = toolkit.pictures.Icon(form.Icon)) ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (form.BorderStyle == TBorderStyle::Sizeable) {
        ::SendMessageW(window_, WM_SETICON, ICON_SMALL, ::GetClassLongPtrW(window_, GCLP_HICON));
    }
    if (form.Menu) menuBar_ = std::make_unique<MenuBar>(*form.Menu, window_);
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

FormPeer* FormPeer::Of(const TForm& form) { return dynamic_cast<FormPeer*>(form.Peer()); }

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
void FormPeer::LimitTracking(MINMAXINFO& limits) const {
    if (fitting_) return;
    if (form_.FixedSize()) {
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
        case Change::Bounds: FitClientSize(); return;
        default: return;
    }
}

void FormPeer::Repaint() {
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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
    PlaceOnFirstShow();
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    ShowFocus();
}

void FormPeer::Hide() { ::ShowWindow(window_, SW_HIDE); }

void FormPeer::ShowFocus() {
    if (toolkit_.following.Active() || !::IsWindowVisible(window_)) return;
    TWinControl* active = form_.ActiveControl();
    auto* peer = active ? dynamic_cast<Win32Peer*>(active->Peer()) : nullptr;
    if (!peer || !peer->Window()) return;
    ::SetFocus(peer->Window());
    peer->Changed(Change::Selection);  // taking the focus selects an edit box's whole text
}

bool FormPeer::HandleKey(const MSG& message) { return form_.HandleKey(KeyOf(message)); }

void FormPeer::AfterMessage(const MSG& message) {
    FollowFocus();
    if (message.message == WM_MOUSEMOVE) FollowMouse(message.hwnd);
}

void FormPeer::FollowFocus() {
    auto* target = dynamic_cast<TWinControl*>(ControlAt(::GetFocus(), window_));
    if (!target || target == form_.ActiveControl()) return;
    FollowingUser following(toolkit_.following);
    Dispatch([&] { form_.SetActiveControl(target); });
}

void FormPeer::FollowMouse(HWND under) { form_.MouseOver(ControlAt(under, window_)); }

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
        case WM_GETMINMAXINFO: LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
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

std::unique_ptr<ControlPeer> Toolkit::Form(TForm& form) { return std::make_unique<FormPeer>(form, *this); }

}  // namespace ui::win32
