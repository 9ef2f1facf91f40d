#pragma once
// Push buttons: a click presses the button as a program would; the default button has the
// system's default frame.
#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

class ButtonPeer : public Win32Peer {
public:
    ButtonPeer(TButton& button, Toolkit& toolkit);
    void Command(WORD code) override;
};

}  // namespace ui::win32
