/*
 * Gives the standard controls their behaviour. Labels resize when their text or font changes. Edit
 * boxes keep a selection clamped to their text and offer a clipboard command to the peer first,
 * then to the model. Memos keep lines_ and the text in step, guarded by syncing_. Buttons dispatch
 * their click and then set the form's modal result, and each control names its own kind of peer.
 */
#include "ui/stdctrls.h"

#include <algorithm>

#include "base/text_lines.h"
#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/peer_factory.h"

namespace ui {

void TLabel::AdjustSize() {
    if (!AutoSize) return;
    // A word-wrapping label keeps its bounds and goes through SetBoundsRect, which recomputes the
    // height for the current width.
    if (wordWrap_) return SetBoundsRect(BoundsRect());
    const TSize size = Application().Widgets().LabelExtent(Font(), Text());
    const TRect b = BoundsRect();
    // The label keeps its position and takes only the measured size.
    SetBoundsRect({b.Left, b.Top, size.cx, size.cy});
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == wordWrap_) return;
    wordWrap_ = wordWrap;
    AdjustSize();
}

void TLabel::SetBoundsRect(const TRect& bounds) {
    TRect fitted = bounds;
    // The width given is kept and the height becomes that of the wrapped text; bounds of any other
    // label pass through unchanged.
    if (AutoSize && wordWrap_) fitted.Height = Application().Widgets().WrappedTextExtent(Font(), Text(), bounds.Width).cy;
    TControl::SetBoundsRect(fitted);
}

void TEdit::SetSelection(int start, int length) {
    const int size = static_cast<int>(Text().size());
    // With a text of length 5, SetSelection(3, 10) gives start 3 and length 2; SetSelection(-1, 2)
    // gives start 0 and length 2.
    selStart_ = std::clamp(start, 0, size);
    selLength_ = std::clamp(length, 0, size - selStart_);
    Notify(Change::Selection);
}

UString TEdit::SelText() const { return Text().substr(selStart_, selLength_); }

UString TEdit::FilterText(UStringView text) const {
    // A limit of 0 or below means no limit; with a limit of 3, "abcdef" gives "abc".
    return UString(maxLength_ > 0 ? text.substr(0, maxLength_) : text);
}

void TEdit::ReplaceSelection(UStringView inserted) {
    UString text = Text();
    text.replace(selStart_, selLength_, inserted);
    // The caret is computed before SetText, because SetText leads to TextChanged, which resets the
    // selection to 0; SetSelection then clamps it if filtering shortened the text.
    const int caret = selStart_ + static_cast<int>(inserted.size());
    SetText(text);
    SetSelection(caret, 0);
}

// A password box gives nothing away, as the system's edit boxes do.
void TEdit::CutToClipboard() {
    // When the toolkit's own edit box carried out the command, the model is left alone.
    if (Peer() && Peer()->Edit(EditCommand::Cut)) return;
    // With a password character or an empty selection, nothing is copied or removed.
    if (PasswordChar || selLength_ == 0) return;
    CopyToClipboard();
    ReplaceSelection(u"");
}

void TEdit::CopyToClipboard() {
    if (Peer() && Peer()->Edit(EditCommand::Copy)) return;
    if (!PasswordChar && selLength_ > 0) Application().Widgets().SetClipboardText(SelText());
}

void TEdit::PasteFromClipboard() {
    if (Peer() && Peer()->Edit(EditCommand::Paste)) return;
    UString pasted = Application().Widgets().ClipboardText();
    // A single-line box keeps the text up to the first CR or LF: "ab\r\ncd" gives "ab"; a text
    // with no break is kept whole.
    if (dynamic_cast<TMemo*>(this) == nullptr) pasted = pasted.substr(0, pasted.find_first_of(u"\r\n"));
    ReplaceSelection(pasted);
}

void TEdit::TypeText(UStringView text) {
    SetText(text);
    // TextChanged left the caret at 0, so it is moved to the end here.
    SetSelection(static_cast<int>(Text().size()), 0);
}

void TMemo::Clear() { SetLines({}); }

void TMemo::Append(UStringView text) {
    const std::vector<UString> added = ShownLines(text);
    lines_.insert(lines_.end(), added.begin(), added.end());
    SyncText();
}

void TMemo::SetLines(std::vector<UString> lines) {
    lines_ = std::move(lines);
    SyncText();
}

void TMemo::SyncText() {
    syncing_ = true;
    // syncing_ stops TMemo::TextChanged from splitting again the text that was just joined from
    // lines_.
    SetText(JoinLines(lines_));
    syncing_ = false;
    Notify(Change::Lines);
}

// Text set as a whole (typed by the user) gives the lines.
void TMemo::TextChanged() {
    TEdit::TextChanged();
    // Only text from outside SyncText rebuilds the lines.
    if (!syncing_) lines_ = SplitLines(Text());
}

// New text puts the caret at its start, with nothing selected.
void TEdit::TextChanged() { SetSelection(0, 0); }

void TButton::Click() {
    // While the button is hidden or disabled, neither the handler nor the modal result takes
    // effect.
    if (!Showing() || !Enabled()) return;
    TForm* form = ParentForm();
    Dispatch([&] {
        if (OnClick) OnClick();
        // The modal result is set after OnClick, and only when it is not mrNone and the button
        // sits in a form.
        if (ModalResult != mrNone && form) form->SetModalResult(ModalResult);
    });
}

void TComboBox::SetItems(std::vector<UString> items) {
    items_ = std::move(items);
    Notify(Change::Items);
}

int TComboBox::ItemIndex() const {
    const auto found = std::find(items_.begin(), items_.end(), Text());
    // Exact match on the current text: for duplicates the first index counts, and a text not in
    // the list gives -1.
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// Each control calls the factory method for its own kind, so no type check picks the peer.
std::unique_ptr<ControlPeer> TLabel::MakePeer(PeerFactory& factory) { return factory.Label(*this); }
std::unique_ptr<ControlPeer> TEdit::MakePeer(PeerFactory& factory) { return factory.Edit(*this); }
std::unique_ptr<ControlPeer> TMemo::MakePeer(PeerFactory& factory) { return factory.Memo(*this); }
std::unique_ptr<ControlPeer> TButton::MakePeer(PeerFactory& factory) { return factory.Button(*this); }
std::unique_ptr<ControlPeer> TComboBox::MakePeer(PeerFactory& factory) { return factory.ComboBox(*this); }

}  // namespace ui
