#pragma once
// The peers of the other controls: panels with their bevels, pictures, progress bars and the
// status bar.
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

class PanelPeer : public Win32Peer, public HostPeer {
public:
    PanelPeer(TPanel& panel, Backend& backend);
    HWND ClientWindow() const override { return Window(); }
};

class ImagePeer : public Win32Peer {
public:
    ImagePeer(TImage& image, Backend& backend);

protected:
    void ShowDetail(Change what) override;
};

class ProgressPeer : public Win32Peer {
public:
    ProgressPeer(TProgressBar& bar, Backend& backend);

protected:
    void ShowDetail(Change what) override;
};

class StatusBarPeer : public Win32Peer {
public:
    StatusBarPeer(TStatusBar& bar, Backend& backend);
    static constexpr int DefaultHeight = 19;

protected:
    TRect Placement() const override;
    void ShowText() override;
};

}  // namespace ui::win32
