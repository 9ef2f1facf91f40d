#pragma once
// How a backend's peers come to the controls: the backend makes one kind of peer for each kind of
// control, and the control itself names its kind, so no order of type checks decides it.
#include <memory>

#include "ui/peer.h"

namespace ui {

class TBitBtn;
class TButton;
class TComboBox;
class TControl;
class TEdit;
class TForm;
class TImage;
class TLabel;
class TMemo;
class TPanel;
class TProgressBar;
class TStatusBar;

class PeerFactory {
public:
    virtual ~PeerFactory() = default;
    virtual std::unique_ptr<ControlPeer> Form(TForm& form) = 0;
    virtual std::unique_ptr<ControlPeer> Label(TLabel& label) = 0;
    virtual std::unique_ptr<ControlPeer> Edit(TEdit& edit) = 0;
    virtual std::unique_ptr<ControlPeer> Memo(TMemo& memo) = 0;
    virtual std::unique_ptr<ControlPeer> Button(TButton& button) = 0;
    virtual std::unique_ptr<ControlPeer> BitBtn(TBitBtn& button) = 0;
    virtual std::unique_ptr<ControlPeer> ComboBox(TComboBox& combo) = 0;
    virtual std::unique_ptr<ControlPeer> Panel(TPanel& panel) = 0;
    virtual std::unique_ptr<ControlPeer> Image(TImage& image) = 0;
    virtual std::unique_ptr<ControlPeer> ProgressBar(TProgressBar& bar) = 0;
    virtual std::unique_ptr<ControlPeer> StatusBar(TStatusBar& bar) = 0;
};

// Gives the control, and every control it holds at any depth, a peer where it has none yet: a
// parent before the controls it holds, whose widgets go into its own. A new peer is shown the
// control's whole state at once.
void EnsurePeers(TControl& control, PeerFactory& factory);

}  // namespace ui
