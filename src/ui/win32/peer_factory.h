#pragma once
// The peer that renders a control of each kind.
#include <memory>

#include "ui/win32/win32_peer.h"

namespace ui::win32 {

// Null for a control that has no window of its own.
std::unique_ptr<Win32Peer> MakePeer(TControl& control, Backend& backend);

}  // namespace ui::win32
