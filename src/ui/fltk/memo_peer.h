#pragma once
// Multi-line edit boxes: word wrap and a vertical scroll bar; appended lines scroll into view.
#include <memory>

#include <FL/Fl_Text_Buffer.H>

#include "ui/fltk/fltk_peer.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

class MemoPeer : public FltkPeer {
public:
    MemoPeer(TMemo& memo, Toolkit& toolkit);
    ~MemoPeer() override;
    bool Edit(EditCommand command) override;

protected:
    void ShowText() override;
    void ShowFont() override;
    void ShowDetail(Change what) override;

private:
    static void Modified(int pos, int inserted, int deleted, int restyled, const char* deletedText, void* peer);
    int ToBufferOffset(int unitOffset) const;
    TMemo& memo_;
    std::unique_ptr<Fl_Text_Buffer> buffer_;
    bool loading_ = false;  // the buffer is taking the control's text, not the user's typing
};

}  // namespace ui::fltk
