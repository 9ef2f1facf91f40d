/*
 * Picks a control's peer by testing the control's dynamic type against each kind in turn; the
 * first match wins. Because of that, a kind must be tested before any kind it derives from, and
 * the bit button is tested before the plain button. A control of any kind not listed gets null.
 */
#include "ui/fltk/peer_factory.h"

#include "ui/fltk/bit_btn_peer.h"
#include "ui/fltk/button_peer.h"
#include "ui/fltk/combo_peer.h"
#include "ui/fltk/edit_peer.h"
#include "ui/fltk/image_peer.h"
#include "ui/fltk/label_peer.h"
#include "ui/fltk/memo_peer.h"
#include "ui/fltk/panel_peer.h"
#include "ui/fltk/progress_peer.h"
#include "ui/fltk/status_bar_peer.h"

namespace ui::fltk {

// A memo is an edit box too: the more special kinds come first.
std::unique_ptr<FltkPeer> MakePeer(TControl& control, Toolkit& toolkit) {
    // A pointer dynamic_cast gives null instead of throwing when the kind differs, so a failed
    // test just falls through to the next line.
    if (auto* memo = dynamic_cast<TMemo*>(&control)) return std::make_unique<MemoPeer>(*memo, toolkit);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(*edit, toolkit);
    if (auto* button = dynamic_cast<TBitBtn*>(&control)) return std::make_unique<BitBtnPeer>(*button, toolkit);
    if (auto* button = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(*button, toolkit);
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) return std::make_unique<ComboPeer>(*combo, toolkit);
    if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*label, toolkit);
    if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<PanelPeer>(*panel, toolkit);
    if (auto* image = dynamic_cast<TImage*>(&control)) return std::make_unique<ImagePeer>(*image, toolkit);
    if (auto* bar = dynamic_cast<TProgressBar*>(&control)) return std::make_unique<ProgressPeer>(*bar, toolkit);
    if (auto* bar = dynamic_cast<TStatusBar*>(&control)) return std::make_unique<StatusBarPeer>(*bar, toolkit);
    // Callers must expect null here, as the header promises, and leave such a control without a
    // widget.
    return nullptr;
}

}  // namespace ui::fltk
