/*
 * Picks the peer for a control by testing its dynamic type against each kind in turn and making
 * the first that matches.
 */
#include "ui/win32/peer_factory.h"

#include "ui/win32/ext_peers.h"
#include "ui/win32/std_peers.h"

namespace ui::win32 {

// A memo is an edit box too: the more special kinds come first.
std::unique_ptr<Win32Peer> MakePeer(TControl& control, Backend& backend) {
    // Swapping this line with the next would give every memo a single-line edit peer.
    if (auto* memo = dynamic_cast<TMemo*>(&control)) return std::make_unique<MemoPeer>(*memo, backend);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(*edit, backend);
    if (auto* button = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(*button, backend);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) return std::make_unique<ComboPeer>(*combo, backend);
    if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*label, backend);
    if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<PanelPeer>(*panel, backend);
    if (auto* image = dynamic_cast<TImage*>(&control)) return std::make_unique<ImagePeer>(*image, backend);
    if (auto* bar = dynamic_cast<TProgressBar*>(&control)) return std::make_unique<ProgressPeer>(*bar, backend);
    if (auto* bar = dynamic_cast<TStatusBar*>(&control)) return std::make_unique<StatusBarPeer>(*bar, backend);
    // Any other kind of control gets no peer; callers must expect null.
    return nullptr;
}

}  // namespace ui::win32
