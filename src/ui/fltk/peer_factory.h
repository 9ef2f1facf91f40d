#pragma once
// The peer that renders a control of each kind.
#include <memory>

#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

// Null for a control that has no widget of its own.
std::unique_ptr<FltkPeer> MakePeer(TControl& control, Toolkit& toolkit);

}  // namespace ui::fltk
