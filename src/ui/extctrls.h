#pragma once
// Panels and pictures.
#include <memory>

#include "ui/control.h"

namespace ui {

// Named as the framework names them, which also keeps clear of the X headers' None macro.
enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    using TWinControl::TWinControl;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
    TColor Color = clBtnFace;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;
};

// Shows one of the program's pictures, by name.
class TImage : public TControl {
public:
    using TControl::TControl;
    bool Transparent = false;
    const UString& Picture() const { return picture_; }
    void SetPicture(UStringView name);
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

private:
    UString picture_;
};

}  // namespace ui
