#include "ui/comctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

namespace {

// The progress bar: the common controls' bar.
class ProgressPeer : public Win32Peer {
public:
    ProgressPeer(TProgressBar& bar, Toolkit& toolkit);

protected:
    void ShowDetail(Change what) override;
};

}  // namespace

ProgressPeer::ProgressPeer(TProgressBar& bar, Toolkit& toolkit) : Win32Peer(bar, toolkit, {PROGRESS_CLASSW, 0}) {}

void ProgressPeer::ShowDetail(Change what) {
    if (what != Change::Position) return;
    const auto& bar = static_cast<TProgressBar&>(Control());
    ::SendMessageW(Window(), PBM_SETRANGE32, bar.Min, bar.Max);
    ::SendMessageW(Window(), PBM_SETPOS, bar.Position(), 0);
}

std::unique_ptr<ControlPeer> Toolkit::ProgressBar(TProgressBar& bar) { return std::make_unique<ProgressPeer>(bar, *this); }

}  // namespace ui::win32
