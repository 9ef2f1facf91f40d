#include "ui/stdctrls.h"
#include "ui/win32/edit_peer.h"

namespace ui::win32 {

namespace {

// Multi-line edit boxes: word wrap or a horizontal scroll bar, a vertical scroll bar; new lines
// scroll into view.
class MemoPeer : public EditPeer {
public:
    MemoPeer(TMemo& memo, Toolkit& toolkit)
        : EditPeer(memo, toolkit,
                   {WC_EDITW,
                    static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                       (memo.WordWrap ? 0 : WS_HSCROLL | ES_AUTOHSCROLL)),
                    WS_EX_CLIENTEDGE}) {}

protected:
    // New lines show at once, and the last of them stays in view, as a log's reader expects.
    void ShowDetail(Change what) override {
        if (what == Change::Lines) {
            ShowText();
            ::SendMessageW(Window(), EM_LINESCROLL, 0, ::SendMessageW(Window(), EM_GETLINECOUNT, 0, 0));
            return;
        }
        EditPeer::ShowDetail(what);
    }
};

}  // namespace

std::unique_ptr<ControlPeer> Toolkit::Memo(TMemo& memo) { return std::make_unique<MemoPeer>(memo, *this); }

}  // namespace ui::win32
