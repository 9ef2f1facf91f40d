/*
 * Shows a progress bar through the common controls' progress window, which is given the range and
 * the position whenever the control's position changes.
 */
#include "ui/comctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// The progress bar: the common controls' bar.
class ProgressPeer : public Win32Peer {
public:
    ProgressPeer(TProgressBar& bar, Toolkit& toolkit) : Win32Peer(bar, toolkit, {PROGRESS_CLASSW, 0}), bar_(bar) {}

protected:
    void ShowDetail(Change what) override {
        // The range goes with each position, so a new Min or Max shows at the next position
        // change.
        if (what != Change::Position) return;
        ::SendMessageW(Window(), PBM_SETRANGE32, bar_.Min, bar_.Max);
        ::SendMessageW(Window(), PBM_SETPOS, bar_.Position(), 0);
    }

private:
    TProgressBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::ProgressBar(TProgressBar& bar) { return std::make_unique<ProgressPeer>(bar, *this); }

}  // namespace ui::win32
