/*
 * Gives bitmap buttons their standard kinds. A table indexed by the kind's value holds each kind's
 * caption, modal result, default and cancel flags and picture name. SetKind copies one entry onto
 * the button, and SetGlyph works out from a picture's size how many images it holds. A Close
 * button closes its form instead of acting as a plain button.
 */
#include "ui/buttons.h"

#include <array>

#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/peer_factory.h"

namespace ui {

namespace {

constexpr std::array<TBitBtnKindInfo, 11> kinds = {{
    {u"", mrNone, false, false, u""},
    {u"OK", mrOk, true, false, u"bbtn_ok"},
    {u"Cancel", mrCancel, false, true, u"bbtn_cancel"},
    {u"&Help", mrNone, false, false, u"bbtn_help"},
    {u"&Yes", mrYes, true, false, u"bbtn_yes"},
    {u"&No", mrNo, false, true, u"bbtn_no"},
    {u"&Close", mrNone, false, false, u"bbtn_close"},
    {u"Abort", mrAbort, false, false, u"bbtn_abort"},
    {u"&Retry", mrRetry, false, false, u"bbtn_retry"},
    {u"&Ignore", mrIgnore, false, false, u"bbtn_ignore"},
    {u"&All", mrAll, false, false, u"bbtn_all"},
}};

constexpr int StandardImageSize = 16;

}  // namespace

// at() raises std::out_of_range for a value past the table's 11 entries.
const TBitBtnKindInfo& BitBtnKindInfo(TBitBtnKind kind) { return kinds.at(kind); }

TBitmap StandardGlyph(TBitBtnKind kind) {
    if (kind == bkCustom) return {};
    // Two square images side by side, 32 by 16, which SetGlyph counts as 2.
    return {UString(BitBtnKindInfo(kind).Picture), 2 * StandardImageSize, StandardImageSize};
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // A custom kind leaves the caption, result, flags and glyph as they were.
    if (kind == bkCustom) return;
    const TBitBtnKindInfo& info = BitBtnKindInfo(kind);
    SetText(info.Caption);
    ModalResult = info.Result;
    Default = info.IsDefault;
    Cancel = info.IsCancel;
    SetGlyph(StandardGlyph(kind));
}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
    glyph_ = glyph;
    Glyph = glyph.Picture;
    // Images are square, so width over height is their count, kept when it is 1 to 4: 64 by 16
    // gives 4, while 80 by 16 gives 1. A zero height or a width that is not a multiple of the
    // height leaves the count unchanged.
    if (glyph.Height > 0 && glyph.Width % glyph.Height == 0) {
        const int images = glyph.Width / glyph.Height;
        numGlyphs_ = images >= 1 && images <= 4 ? images : 1;
    }
    Notify(Change::Picture);
}

void TBitBtn::Click() {
    TForm* form = ParentForm();
    if (kind_ != bkClose || !form) return TButton::Click();
    // The close goes through Dispatch rather than running in place, and happens only while the
    // button is showing and enabled.
    if (Showing() && Enabled()) Dispatch([form] { form->Close(); });
}

std::unique_ptr<ControlPeer> TBitBtn::MakePeer(PeerFactory& factory) { return factory.BitBtn(*this); }

}  // namespace ui
