#pragma once
// Labels: text on the parent's background, without the margin FLTK gives its own labels, so that
// the text fits the size the label measured for itself.
#include <string>

#include "ui/fltk/fltk_peer.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

class LabelPeer : public FltkPeer {
public:
    LabelPeer(TLabel& label, Toolkit& toolkit);

protected:
    void ShowText() override;
};

}  // namespace ui::fltk
