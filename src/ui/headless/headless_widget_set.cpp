#include "ui/headless/headless_widget_set.h"

#include <algorithm>

#include "base/text_lines.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/stdctrls.h"

namespace ui {

void HeadlessWidgetSet::RunMessageLoop(TApplication& application) {
    if (user_) user_->RunMainLoop(application);
    application.Terminate();
}

void HeadlessWidgetSet::RunModal(TForm& form) {
    if (user_) user_->RunModal(form);
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

TSize HeadlessWidgetSet::TextExtent(const TFont&, UStringView text) {
    return {static_cast<int>(text.size()) * CharWidth, LineHeight};
}

TTextMetric HeadlessWidgetSet::TextMetrics(const TFont&) {
    TTextMetric metric;
    metric.Height = LineHeight;
    metric.Ascent = 10;
    metric.Descent = 3;
    metric.AveCharWidth = CharWidth;
    metric.MaxCharWidth = CharWidth;
    return metric;
}

// The system's edit box: 121 wide, a sunken edge of two pixels all round, and two pixels more
// between the edge and the line of text above and below.
TEditBoxLayout HeadlessWidgetSet::DefaultEditBox(const TFont& font) {
    constexpr int Width = 121, Edge = 2, Gap = 2;
    const int height = TextMetrics(font).Height + 2 * (Edge + Gap);
    return {{Width, height}, {Edge, Edge, Width - 2 * Edge, height - 2 * Edge}};
}

// Breaks at blanks where a line would grow past maxWidth; a word wider than that stands alone.
TSize HeadlessWidgetSet::WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) {
    int widest = 0, lines = 0;
    for (const UString& paragraph : SplitLines(text)) {
        int width = 0;
        ++lines;
        size_t start = 0;
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(u' ', start);
            if (end == UString::npos) end = paragraph.size();
            const int word = TextExtent(font, UStringView(paragraph).substr(start, end - start)).cx;
            const int space = width > 0 ? CharWidth : 0;
            if (width > 0 && width + space + word > maxWidth) {
                widest = std::max(widest, width);
                ++lines;
                width = word;
            } else {
                width += space + word;
            }
            start = end + 1;
        }
        widest = std::max(widest, width);
    }
    return {widest, std::max(lines, 1) * LineHeight};
}

bool HeadlessWidgetSet::ExecuteFileDialog(TFileDialog& dialog) { return user_ && user_->FileDialog(dialog); }

}  // namespace ui
