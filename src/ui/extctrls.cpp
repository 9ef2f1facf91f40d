/*
 * Panels and images get their peers from the factory. Setting a picture always notifies, even when
 * the name is the same.
 */
#include "ui/extctrls.h"

#include "ui/peer_factory.h"

namespace ui {

void TImage::SetPicture(UStringView name) {
    picture_ = UString(name);
    Notify(Change::Picture);
}

std::unique_ptr<ControlPeer> TPanel::MakePeer(PeerFactory& factory) { return factory.Panel(*this); }
std::unique_ptr<ControlPeer> TImage::MakePeer(PeerFactory& factory) { return factory.Image(*this); }

}  // namespace ui
