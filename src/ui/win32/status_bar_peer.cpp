#include "ui/comctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// The status bar: the common controls' bar in its simple mode, placed by the program, not by the
// common controls: docked along the bottom of its window whatever its bounds say.
class StatusBarPeer : public Win32Peer {
public:
    StatusBarPeer(TStatusBar& bar, Toolkit& toolkit)
        : Win32Peer(bar, toolkit, {STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER}), bar_(bar) {
        ::SendMessageW(Window(), SB_SIMPLE, TRUE, 0);
    }

protected:
    TRect Placement() const override { return bar_.DockedBounds(); }

    void ShowText() override {
        ::SendMessageW(Window(), SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(Wide(bar_.Text()).c_str()));
    }

private:
    TStatusBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::StatusBar(TStatusBar& bar) { return std::make_unique<StatusBarPeer>(bar, *this); }

}  // namespace ui::win32
