#pragma once
// Push buttons with a picture beside the caption, and the system's standard kinds of them.
#include <cstdint>

#include "ui/graphics.h"
#include "ui/stdctrls.h"

namespace ui {

enum TBitBtnKind : std::uint8_t {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

class TBitBtn : public TButton {
public:
    using TButton::TButton;

    TBitBtnKind Kind() const { return kind_; }
    // A standard kind brings its caption, result, roles and picture; bkCustom keeps what the
    // button has.
    void SetKind(TBitBtnKind kind);

    // A strip of equal images side by side (normal, disabled, ...): a strip whose width is a
    // whole multiple (up to 4) of its height counts that many images.
    const TBitmap& GlyphBitmap() const { return glyph_; }
    void SetGlyph(const TBitmap& glyph);
    int NumGlyphs() const { return numGlyphs_; }

    // A Close button closes its window; a Help button finds no help to show in this system.
    void Click() override;
    std::unique_ptr<ControlPeer> MakePeer(PeerFactory& factory) override;

private:
    TBitBtnKind kind_ = bkCustom;
    TBitmap glyph_;
    int numGlyphs_ = 1;
};

// What a standard kind gives its button.
struct TBitBtnKindInfo {
    UStringView Caption;
    TModalResult Result;
    bool IsDefault, IsCancel;
    UStringView Picture;  // a strip of two images: normal, then disabled
};
const TBitBtnKindInfo& BitBtnKindInfo(TBitBtnKind kind);
// The picture of a standard kind as a glyph; empty for bkCustom.
TBitmap StandardGlyph(TBitBtnKind kind);

}  // namespace ui
