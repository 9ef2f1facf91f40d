#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// Labels: the system's static text, which takes the mouse itself for its clicks, its moves and its
// own hint.
class LabelPeer : public Win32Peer {
public:
    LabelPeer(TLabel& label, Toolkit& toolkit);
    void Command(WORD code) override;

protected:
    void ShowText() override;
};

// SS_NOTIFY: the text takes the mouse itself, for its clicks, its moves and its own hint.
DWORD LabelStyle(const TLabel& label) { return (label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOTIFY; }

}  // namespace

LabelPeer::LabelPeer(TLabel& label, Toolkit& toolkit) : Win32Peer(label, toolkit, {WC_STATICW, LabelStyle(label)}) {}

void LabelPeer::Command(WORD code) {
    if (code == STN_CLICKED) Control().Click();
}

// Word wrapping may be switched after the label was made: the style follows before the text shows.
void LabelPeer::ShowText() {
    const LONG style = ::GetWindowLongW(Window(), GWL_STYLE) & ~SS_TYPEMASK;
    ::SetWindowLongW(Window(), GWL_STYLE, style | LabelStyle(static_cast<TLabel&>(Control())));
    Win32Peer::ShowText();
}

std::unique_ptr<ControlPeer> Toolkit::Label(TLabel& label) { return std::make_unique<LabelPeer>(label, *this); }

}  // namespace ui::win32
