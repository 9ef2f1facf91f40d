/*
 * Native child-window peers for edit boxes, memos, buttons, combo boxes and labels, each built on
 * Win32Peer, which owns the window. Command receives the window's WM_COMMAND notification code,
 * and ShowText and ShowDetail carry changes of the control to the window. MemoPeer reuses EditPeer
 * through the protected constructor that takes a WindowKind, so a subclass can choose its own
 * window class and styles. ComboPeer overrides Placement, so its window's bounds are computed by
 * the peer rather than taken straight from the control.
 */
#pragma once
// The peers of the standard controls: edit boxes, memos, buttons, combo boxes, labels.
#include "ui/buttons.h"
#include "ui/stdctrls.h"
#include "ui/win32/win32_peer.h"

namespace ui::win32 {

class EditPeer : public Win32Peer {
public:
    EditPeer(TEdit& edit, Backend& backend);
    void Command(WORD code) override;
    bool Edit(EditCommand command) override;

protected:
    EditPeer(TEdit& edit, Backend& backend, const WindowKind& kind);
    void ShowText() override;
    void ShowDetail(Change what) override;

private:
    TEdit& edit_;
};

class MemoPeer : public EditPeer {
public:
    MemoPeer(TMemo& memo, Backend& backend);

protected:
    void ShowDetail(Change what) override;
};

class ButtonPeer : public Win32Peer {
public:
    ButtonPeer(TButton& button, Backend& backend);
    void Command(WORD code) override;

protected:
    void ShowDetail(Change what) override;
};

class ComboPeer : public Win32Peer {
public:
    ComboPeer(TComboBox& combo, Backend& backend);
    void Command(WORD code) override;

protected:
    void ShowText() override;
    void ShowDetail(Change what) override;
    TRect Placement() const override;

private:
    TComboBox& combo_;
};

class LabelPeer : public Win32Peer {
public:
    LabelPeer(TLabel& label, Backend& backend);
    void Command(WORD code) override;

protected:
    void ShowText() override;
};

}  // namespace ui::win32
