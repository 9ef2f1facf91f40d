#pragma once
// The status bar: docked along the bottom of its window whatever its bounds say, with its one
// simple panel's text at the left.
#include "ui/comctrls.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

class StatusBarPeer : public FltkPeer {
public:
    static constexpr int DefaultHeight = 19;
    StatusBarPeer(TStatusBar& bar, Toolkit& toolkit);

protected:
    TRect Placement() const override;
    void ShowText() override;
};

}  // namespace ui::fltk
