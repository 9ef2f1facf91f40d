#include <algorithm>
#include <cstdlib>
#include <memory>

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include "ui/application.h"
#include "ui/fltk/control_tag.h"
#include "ui/fltk/fltk_peer.h"
#include "ui/fltk/fltk_text.h"
#include "ui/stdctrls.h"

namespace ui::fltk {

namespace {

// Multi-line edit boxes: word wrap and a vertical scroll bar; appended lines scroll into view.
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

constexpr int ScrollBarWidth = 17;  // the system's scroll bar

Fl_Text_Editor* EditorOf(Fl_Widget* widget) { return static_cast<Fl_Text_Editor*>(widget); }

// The system's memo shows its vertical scroll bar all the time, greyed while there is nothing to
// scroll; FLTK's shows it only when needed. Lines wrap at the width left beside the bar.
class MemoWidget : public Tagged<Fl_Text_Editor> {
public:
    explicit MemoWidget(TMemo& memo) : Tagged<Fl_Text_Editor>(memo, 0, 0, 0, 0), wrap_(memo.WordWrap) {}

    void resize(int x, int y, int w, int h) override {
        const int inner = w - Fl::box_dw(box()) - ScrollBarWidth;
        const int margin = std::max(inner - LeftMargin - RightMargin, 1);
        if (wrap_ && margin != wrapMargin_) {
            wrapMargin_ = margin;
            wrap_mode(WRAP_AT_PIXEL, margin);  // which lays the text out again through resize()
        }
        Fl_Text_Editor::resize(x, y, w, h);
        if (mVScrollBar->visible()) return mVScrollBar->activate();
        mVScrollBar->resize(x + w - Fl::box_dx(box()) - ScrollBarWidth, y + Fl::box_dy(box()), ScrollBarWidth,
                            h - Fl::box_dh(box()));
        mVScrollBar->show();
        mVScrollBar->deactivate();
        text_area.w = std::max(inner - LeftMargin - RightMargin, 0);
    }

private:
    // FLTK's margins around the text.
    static constexpr int LeftMargin = 3, RightMargin = 3;
    bool wrap_;
    int wrapMargin_ = 0;
};

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using BufferText = std::unique_ptr<char, FreeText>;

}  // namespace

MemoPeer::MemoPeer(TMemo& memo, Toolkit& toolkit)
    : FltkPeer(memo, toolkit, MakeWidget<MemoWidget>(memo)),
      memo_(memo),
      buffer_(std::make_unique<Fl_Text_Buffer>()) {
    Fl_Text_Editor* editor = EditorOf(Widget());
    editor->buffer(buffer_.get());
    editor->scrollbar_width(ScrollBarWidth);
    editor->scrollbar_align(FL_ALIGN_RIGHT);
    buffer_->add_modify_callback(Modified, this);
}

MemoPeer::~MemoPeer() {
    buffer_->remove_modify_callback(Modified, this);
    if (Widget()) EditorOf(Widget())->buffer(nullptr);
}

void MemoPeer::Modified(int, int inserted, int deleted, int, const char*, void* peer) {
    auto& self = *static_cast<MemoPeer*>(peer);
    if (self.loading_ || (inserted == 0 && deleted == 0)) return;
    FollowingUser following(self.Kit().following);
    BufferText text(self.buffer_->text());
    self.memo_.SetText(FromFltk(text.get(), true));
}

void MemoPeer::ShowText() {
    loading_ = true;
    buffer_->text(ToFltk(memo_.Text()).c_str());
    loading_ = false;
}

void MemoPeer::ShowFont() {
    FltkPeer::ShowFont();
    EditorOf(Widget())->textfont(Kit().fonts.Face(memo_.Font()));
    EditorOf(Widget())->textsize(FontTable::Size(memo_.Font()));
}

// The control counts CR LF as two units, the buffer's LF is one byte.
int MemoPeer::ToBufferOffset(int unitOffset) const {
    const UString prefix = memo_.Text().substr(0, std::clamp(unitOffset, 0, static_cast<int>(memo_.Text().size())));
    return static_cast<int>(ToFltk(prefix).size());
}

void MemoPeer::ShowDetail(Change what) {
    Fl_Text_Editor* editor = EditorOf(Widget());
    if (what == Change::Selection) {
        const int start = ToBufferOffset(memo_.SelStart());
        const int end = ToBufferOffset(memo_.SelStart() + memo_.SelLength());
        if (start == end) buffer_->unselect();
        else buffer_->select(start, end);
        editor->insert_position(end);
    } else if (what == Change::Lines) {
        // A line added at the end comes into view, as in a log.
        editor->insert_position(buffer_->length());
        editor->show_insert_position();
    }
}

bool MemoPeer::Edit(EditCommand command) {
    Fl_Text_Editor* editor = EditorOf(Widget());
    if (!editor) return false;
    int start = 0, end = 0;
    switch (command) {
        case EditCommand::Copy:
        case EditCommand::Cut:
            if (!buffer_->selection_position(&start, &end)) return true;
            {
                BufferText selected(buffer_->selection_text());
                Application().Widgets().SetClipboardText(FromFltk(selected.get(), true));
            }
            if (command == EditCommand::Cut) buffer_->remove_selection();
            return true;
        case EditCommand::Paste: Fl_Text_Editor::kf_paste(0, editor); return true;
    }
    return false;
}

std::unique_ptr<ControlPeer> Toolkit::Memo(TMemo& memo) { return std::make_unique<MemoPeer>(memo, *this); }

}  // namespace ui::fltk
