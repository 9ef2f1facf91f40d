#pragma once
// What every peer needs of the backend: fonts, pictures, and whether the model is following the
// user's input; and the peer that renders each kind of control, each made in its own peer's file
// (Label in label_peer.cpp, ...).
#include "ui/following.h"
#include "ui/peer_factory.h"
#include "ui/win32/font_cache.h"
#include "ui/win32/picture_store.h"

namespace ui::win32 {

class Toolkit : public PeerFactory {
public:
    FontCache fonts;
    PictureStore pictures;
    Following following;

    std::unique_ptr<ControlPeer> Form(TForm& form) override;
    std::unique_ptr<ControlPeer> Label(TLabel& label) override;
    std::unique_ptr<ControlPeer> Edit(TEdit& edit) override;
    std::unique_ptr<ControlPeer> Memo(TMemo& memo) override;
    std::unique_ptr<ControlPeer> Button(TButton& button) override;
    std::unique_ptr<ControlPeer> BitBtn(TBitBtn& button) override;
    std::unique_ptr<ControlPeer> ComboBox(TComboBox& combo) override;
    std::unique_ptr<ControlPeer> Panel(TPanel& panel) override;
    std::unique_ptr<ControlPeer> Image(TImage& image) override;
    std::unique_ptr<ControlPeer> ProgressBar(TProgressBar& bar) override;
    std::unique_ptr<ControlPeer> StatusBar(TStatusBar& bar) override;
};

}  // namespace ui::win32
