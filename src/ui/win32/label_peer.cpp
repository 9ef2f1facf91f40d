#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// SS_NOTIFY: the text takes the mouse itself, for its clicks, its moves and its own hint. A label
// that does not wrap draws with LabelTextFormat, the format it measures itself with.
DWORD LabelStyle(const TLabel& label) { return (label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOTIFY; }

// Labels: the system's static text.
class LabelPeer : public Win32Peer {
public:
    LabelPeer(TLabel& label, Toolkit& toolkit) : Win32Peer(label, toolkit, {WC_STATICW, LabelStyle(label)}), label_(label) {}

    void Command(WORD code) override {
        if (code == STN_CLICKED) label_.Click();
    }

protected:
    // Word wrapping may be switched after the label was made: the style follows before the text
    // shows.
    void ShowText() override {
        const LONG style = ::GetWindowLongW(Window(), GWL_STYLE) & ~SS_TYPEMASK;
        ::SetWindowLongW(Window(), GWL_STYLE, style | LabelStyle(label_));
        Win32Peer::ShowText();
    }

private:
    TLabel& label_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::Label(TLabel& label) { return std::make_unique<LabelPeer>(label, *this); }

}  // namespace ui::win32
