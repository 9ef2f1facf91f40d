#pragma once
// The measures a dialog is laid out in. They scale with the font: horizontal ones with the
// average character width W, vertical ones with the line height H, in quarters and eighths.
#include "base/ustring.h"
#include "ui/types.h"
#include "ui/widget_set.h"

// number × numerator / denominator, rounded to the nearest integer, halves away from zero; -1
// when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// Text measurement in one font, as the backend draws it.
class TDialogCanvas {
public:
    TDialogCanvas(ui::WidgetSet& widgets, const ui::TFont& font) : widgets_(widgets), font_(font) {}

    const ui::TFont& Font() const { return font_; }
    ui::TTextMetric TextMetrics() const { return widgets_.TextMetrics(font_); }
    // The text as one line, every character as it stands.
    ui::TSize TextExtent(UStringView text) const { return widgets_.TextExtent(font_, text); }
    // The width of a caption: an "&" marks the next character as the access key and takes no
    // width ("&&" is one "&").
    int SingleLineWidth(UStringView text) const;
    // The size text takes when broken at words to fit maxWidth; "&" as in a caption.
    ui::TSize WrappedTextExtent(UStringView text, int maxWidth) const;

private:
    ui::WidgetSet& widgets_;
    ui::TFont font_;
};

// W and H: the width of the 52 letters "A" to "Z" and "a" to "z" divided by 52, and their height.
ui::TSize GetAverageCharSize(const TDialogCanvas& canvas);

struct TDialogMetrics {
    int HorzMargin, VertMargin, HorzSpacing, VertSpacing;
    int ButtonHeight, ButtonSpacing;
    int MinButtonWidth, MinLabelWidth, MinInputWidth, MinMessageWidth, MaxMessageWidth;
    static constexpr int IconSize = 32;
};

// maxMessageWidth: the widest a message may be; 0 or less means half the screen's width.
TDialogMetrics DialogMetrics(ui::TSize averageCharSize, int maxMessageWidth, int screenWidth);
