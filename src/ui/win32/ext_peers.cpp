/*
 * Peers of panels, pictures, progress bars and the status bar. Each wraps a system window and
 * updates it from its control when the matching change arrives.
 */
#include "ui/win32/ext_peers.h"

#include "ui/win32/window_classes.h"

namespace ui::win32 {

PanelPeer::PanelPeer(TPanel& panel, Backend& backend)
    : Win32Peer(panel, backend, {PanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT}) {}

ImagePeer::ImagePeer(TImage& image, Backend& backend) : Win32Peer(image, backend, {PictureClass, 0}) {}

void ImagePeer::ShowDetail(Change what) {
    // Invalidating the whole window, with erasing, makes it repaint with the new picture.
    if (what == Change::Picture) ::InvalidateRect(Window(), nullptr, TRUE);
}

ProgressPeer::ProgressPeer(TProgressBar& bar, Backend& backend) : Win32Peer(bar, backend, {PROGRESS_CLASSW, 0}) {}

void ProgressPeer::ShowDetail(Change what) {
    if (what != Change::Position) return;
    const auto& bar = static_cast<TProgressBar&>(Control());
    ::SendMessageW(Window(), PBM_SETRANGE32, bar.Min, bar.Max);
    ::SendMessageW(Window(), PBM_SETPOS, bar.Position(), 0);
}

// Placed by the program, not by the common controls: along the bottom of its parent.
StatusBarPeer::StatusBarPeer(TStatusBar& bar, Backend& backend)
    : Win32Peer(bar, backend, {STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER}) {
    ::SendMessageW(Window(), SB_SIMPLE, TRUE, 0);
}

TRect StatusBarPeer::Placement() const {
    const TWinControl* parent = Control().Parent();
    if (!parent) return Win32Peer::Placement();
    // A designed height of zero or less falls back to DefaultHeight, 19 pixels.
    const int height = Control().BoundsRect().Height > 0 ? Control().BoundsRect().Height : DefaultHeight;
    const TRect& client = parent->BoundsRect();
    // Example: a 400 by 300 parent with the default height gives a bar at left 0, top 281, 400
    // wide and 19 high.
    return {0, client.Height - height, client.Width, height};
}

void StatusBarPeer::ShowText() {
    ::SendMessageW(Window(), SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(Wide(Control().Text()).c_str()));
}

}  // namespace ui::win32
