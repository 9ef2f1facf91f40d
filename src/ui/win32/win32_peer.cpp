/*
 * Creates each peer's child window inside the window of its parent's host and stores a pointer to
 * the peer in a window property. It then copies the control's bounds, visibility, enabled state,
 * text, font and hint to that window. FromWindow reads the property back so that notifications
 * reach the right peer. The destructor removes the property before it destroys the window.
 */
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* PeerProperty = L"vorl.peer";

}  // namespace

HWND HostWindowOf(const TControl& control) {
    const TWinControl* parent = control.Parent();
    // Only a parent whose peer is a HostPeer supplies a window; a control with no parent, or whose
    // parent has no such peer yet, gets null.
    const auto* host = parent ? dynamic_cast<const HostPeer*>(parent->Peer()) : nullptr;
    return host ? host->ClientWindow() : nullptr;
}

Win32Peer::Win32Peer(TControl& control, Toolkit& toolkit, const WindowKind& kind)
    : WidgetPeer(control, toolkit.following), toolkit_(toolkit) {
    window_ = ::CreateWindowExW(kind.exStyle, kind.className, L"", kind.style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0,
                                0, HostWindowOf(control), nullptr, Instance(), nullptr);
    // When creation fails, window_ stays null, no property is set, HasWidget reports false and the
    // destructor does nothing.
    if (!window_) return;
    ::SetPropW(window_, PeerProperty, this);
    // The system puts a new child under its older siblings; a control made later lies on top of
    // those it overlaps, as the form was designed (the about box's cascade of pictures).
    ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Win32Peer::~Win32Peer() {
    if (!window_) return;
    ::RemovePropW(window_, PeerProperty);
    ::DestroyWindow(window_);
}

Win32Peer* Win32Peer::FromWindow(HWND window) {
    // A window that no peer made has no such property, so GetPropW gives null for it.
    return window ? static_cast<Win32Peer*>(::GetPropW(window, PeerProperty)) : nullptr;
}

void Win32Peer::ShowBounds() {
    const TRect to = Placement();
    ::SetWindowPos(window_, nullptr, to.Left, to.Top, to.Width, to.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Peer::ShowVisible() { ::ShowWindow(window_, Control().Visible() ? SW_SHOWNA : SW_HIDE); }

void Win32Peer::ShowEnabled() { ::EnableWindow(window_, Control().Enabled()); }

void Win32Peer::Repaint() {
    if (window_) ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TRect Win32Peer::Placement() const { return Control().BoundsRect(); }

void Win32Peer::ShowText() { ::SetWindowTextW(window_, Wide(Control().Text()).c_str()); }

void Win32Peer::ShowHint() {
    // With ShowHint off the text is empty, and an empty text removes any tooltip already added.
    const UString text = Control().ShowHint() ? GetShortHint(Control().Hint()) : UString();
    // No Tooltip object is made until there is a non-empty hint to show.
    if (!tooltip_ && text.empty()) return;
    if (!tooltip_) tooltip_ = std::make_unique<Tooltip>(window_);
    tooltip_->Show(text);
}

void Win32Peer::ShowFont() {
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit_.fonts.Get(Control().Font())), TRUE);
}

}  // namespace ui::win32
