#include "ui/peer_factory.h"

#include "ui/control.h"

namespace ui {

namespace {

// Everything else first and whether it shows last, so that a control appears as it is.
void ShowWholeState(ControlPeer& peer) {
    for (Change what : {Change::Bounds, Change::Enabled, Change::Font, Change::Text, Change::Lines, Change::Position,
                        Change::Items, Change::Selection, Change::Picture, Change::Hint, Change::Visible})
        peer.Changed(what);
}

}  // namespace

void EnsurePeers(TControl& control, PeerFactory& factory) {
    if (!control.Peer()) {
        if (std::unique_ptr<ControlPeer> peer = control.MakePeer(factory)) {
            ControlPeer& made = *peer;
            control.SetPeer(std::move(peer));
            ShowWholeState(made);
        }
    }
    if (auto* holder = dynamic_cast<TWinControl*>(&control))
        for (TControl* held : holder->Controls()) EnsurePeers(*held, factory);
}

}  // namespace ui
