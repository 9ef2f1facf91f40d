#pragma once
// The progress bar and the status bar.
#include <memory>

#include "ui/control.h"

namespace ui {

class TProgressBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    int Min = 0;
    int Max = 100;
    int Position() const { return position_; }
    // Kept within Min..Max, as the system's bar keeps it: a position above Max shows a full bar.
    void SetPosition(int position);
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

private:
    int position_ = 0;
};

// A bar along the bottom edge with one simple panel. With AutoHint it shows the long hint of
// whatever the mouse highlights.
class TStatusBar : public TWinControl {
public:
    static constexpr int DefaultHeight = 19;  // the system's bar

    TStatusBar(TComponent* owner, TWinControl* parent, UString name);
    ~TStatusBar() override;
    bool SimplePanel = true;
    bool AutoHint = true;

    // Where the bar lies in its parent's client area, whatever its bounds say: along the bottom
    // edge, the parent's whole width, at its own height or else the system's.
    TRect DockedBounds() const;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;
};

}  // namespace ui
