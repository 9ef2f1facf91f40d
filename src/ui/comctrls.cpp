/*
 * The progress bar keeps its position within Min..Max and tells its peer only of real changes. The
 * status bar listens for the application's hints while it exists, and reports where it docks in
 * its parent.
 */
#include "ui/comctrls.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/peer_factory.h"

namespace ui {

void TProgressBar::SetPosition(int position) {
    // Clamping comes before the equality test, so 150 with Max 100 stores 100, and a second 150
    // sends nothing.
    position = std::clamp(position, Min, Max);
    if (position == position_) return;
    position_ = position;
    Notify(Change::Position);
}

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent, UString name)
    : TWinControl(owner, parent, std::move(name)) {
    Application().AddHintListener(this, [this](const UString& hint) {
        if (AutoHint) SetText(GetLongHint(hint));
    });
}

// The listener was registered under this bar, and removing it here keeps the captured this from
// outliving the bar.
TStatusBar::~TStatusBar() { Application().RemoveHintListener(this); }

TRect TStatusBar::DockedBounds() const {
    const TWinControl* parent = Parent();
    if (!parent) return BoundsRect();
    const int height = BoundsRect().Height > 0 ? BoundsRect().Height : DefaultHeight;
    const TRect& client = parent->BoundsRect();
    return {0, client.Height - height, client.Width, height};
}

std::unique_ptr<ControlPeer> TProgressBar::MakePeer(PeerFactory& factory) { return factory.ProgressBar(*this); }
std::unique_ptr<ControlPeer> TStatusBar::MakePeer(PeerFactory& factory) { return factory.StatusBar(*this); }

}  // namespace ui
