#pragma once
// Push buttons: a click presses the button as a program would; the default button wears the
// darker frame that tells the user Enter presses it.
#include "ui/fltk/fltk_peer.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

class ButtonPeer : public FltkPeer {
public:
    ButtonPeer(TButton& button, Toolkit& toolkit);

protected:
    void ShowText() override;
};

}  // namespace ui::fltk
