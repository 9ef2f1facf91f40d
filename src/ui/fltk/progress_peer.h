/*
 * Declares the peer that shows a progress bar and follows its position changes.
 */
#pragma once
// The progress bar.
#include "ui/comctrls.h"
#include "ui/fltk/fltk_peer.h"

namespace ui::fltk {

class ProgressPeer : public FltkPeer {
public:
    ProgressPeer(TProgressBar& bar, Toolkit& toolkit);

protected:
    void ShowDetail(Change what) override;
};

}  // namespace ui::fltk
