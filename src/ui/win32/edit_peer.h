#pragma once
// Single-line edit boxes, a password box showing its password character. What the user types goes
// into the control at once; the clipboard commands run on the edit box, which knows the selection.
#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

class EditPeer : public Win32Peer {
public:
    EditPeer(TEdit& edit, Toolkit& toolkit);
    void Command(WORD code) override;
    bool Edit(EditCommand command) override;

protected:
    EditPeer(TEdit& edit, Toolkit& toolkit, const WindowKind& kind);
    void ShowText() override;
    void ShowDetail(Change what) override;

private:
    TEdit& edit_;
};

}  // namespace ui::win32
