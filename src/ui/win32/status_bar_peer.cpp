#include "ui/comctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// The status bar: the common controls' bar in its simple mode, docked along the bottom of its
// window whatever its bounds say.
class StatusBarPeer : public Win32Peer {
public:
    StatusBarPeer(TStatusBar& bar, Toolkit& toolkit);

protected:
    TRect Placement() const override;
    void ShowText() override;
};

}  // namespace

// Placed by the program, not by the common controls.
StatusBarPeer::StatusBarPeer(TStatusBar& bar, Toolkit& toolkit)
    : Win32Peer(bar, toolkit, {STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER}) {
    ::SendMessageW(Window(), SB_SIMPLE, TRUE, 0);
}

TRect StatusBarPeer::Placement() const { return static_cast<const TStatusBar&>(Control()).DockedBounds(); }

void StatusBarPeer::ShowText() {
    ::SendMessageW(Window(), SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(Wide(Control().Text()).c_str()));
}

std::unique_ptr<ControlPeer> Toolkit::StatusBar(TStatusBar& bar) { return std::make_unique<StatusBarPeer>(bar, *this); }

}  // namespace ui::win32
