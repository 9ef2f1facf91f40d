#include "ui/buttons.h"
#include "ui/win32/button_peer.h"

namespace ui::win32 {

namespace {

// Buttons of a standard kind: the kind's picture beside the caption, which the system greys while
// the button is disabled.
class BitBtnPeer : public ButtonPeer {
public:
    BitBtnPeer(TBitBtn& button, Toolkit& toolkit) : ButtonPeer(button, toolkit), button_(button) {}

protected:
    // A standard kind's picture is the first half of its strip.
    void ShowDetail(Change what) override {
        if (what != Change::Picture || button_.Kind() == bkCustom) return;
        if (HBITMAP glyph = Kit().pictures.Find(BitBtnKindInfo(button_.Kind()).Picture))
            ::SendMessageW(Window(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
    }

private:
    TBitBtn& button_;
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::BitBtn(TBitBtn& button) { return std::make_unique<BitBtnPeer>(button, *this); }

}  // namespace ui::win32
