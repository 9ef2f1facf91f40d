// The dialog's measures and layout on the headless backend, where the average character is
// W = 7 px wide and a line H = 13 px high.
#include <climits>
#include <map>

#include <gtest/gtest.h>

#include "FTSDialogs.h"
#include "FTSDialogsMetrics.h"
#include "support/dialog_fixture.h"

using ui::TRect;

namespace {

TEST(DialogMulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int number, numerator, denominator, result;
    };
    const Case cases[] = {
        {9, 7, 4, 16},     // 15.75
        {42, 7, 4, 74},    // 73.5
        {-42, 7, 4, -74},  // -73.5
        {42, -7, 4, -74},
        {42, 7, -4, -74},
        {5, 1, 2, 3},  // 2.5
        {-5, 1, 2, -3},
        {7, 1, 4, 2},  // 1.75
        {5, 1, 4, 1},  // 1.25
        {0, 7, 4, 0},
        {1, 1, 0, -1},                         // no divisor
        {INT_MAX, 2, 1, -1},                   // does not fit
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product may exceed 32 bits on the way
        {INT_MIN, 1, 1, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

class DialogMetricsTest : public DialogFixture {};

TEST_F(DialogMetricsTest, QuantitiesOfTheHeadlessFont) {
    const TDialogCanvas canvas(app_->Widgets(), ui::TFont{});
    const ui::TSize average = GetAverageCharSize(canvas);
    EXPECT_EQ(average, (ui::TSize{7, 13}));
    const TDialogMetrics m = DialogMetrics(average, 0, app_->Widgets().ScreenSize().cx);
    EXPECT_EQ(m.HorzMargin, 16);
    EXPECT_EQ(m.VertMargin, 10);
    EXPECT_EQ(m.HorzSpacing, 14);
    EXPECT_EQ(m.VertSpacing, 10);
    EXPECT_EQ(m.ButtonHeight, 23);
    EXPECT_EQ(m.ButtonSpacing, 7);
    EXPECT_EQ(m.MinButtonWidth, 74);
    EXPECT_EQ(m.MinLabelWidth, 35);
    EXPECT_EQ(m.MinInputWidth, 140);
    EXPECT_EQ(m.MinMessageWidth, 140);
    EXPECT_EQ(m.MaxMessageWidth, 512) << "half the 1024-pixel screen";
    EXPECT_EQ(DialogMetrics(average, 200, 1024).MaxMessageWidth, 200);
    EXPECT_EQ(DialogMetrics(average, -5, 1024).MaxMessageWidth, 512);
}

// The average is the 52 letters' width divided by 52, truncated: it does not come from the
// width of any one letter.
class UnevenLetters : public ui::HeadlessWidgetSet {
public:
    ui::TSize TextExtent(const ui::TFont& font, UStringView text) override {
        if (text.size() == 52) return {52 * 6 + 51, 15};
        return HeadlessWidgetSet::TextExtent(font, text);
    }
};

TEST(DialogAverageCharSize, TruncatesTheAverage) {
    UnevenLetters widgets;
    EXPECT_EQ(GetAverageCharSize(TDialogCanvas(widgets, ui::TFont{})), (ui::TSize{6, 15}));
}

// Captions that measure what the test needs, whatever their length.
class CaptionWidths : public ui::HeadlessWidgetSet {
public:
    std::map<UString, int> widths;
    ui::TSize TextExtent(const ui::TFont& font, UStringView text) override {
        if (const auto known = widths.find(UString(text)); known != widths.end()) return {known->second, LineHeight};
        return HeadlessWidgetSet::TextExtent(font, text);
    }
};

class DialogLayoutTest : public DialogFixture {
protected:
    DialogLayoutTest() : DialogFixture(MakeWidgets()) {}
    static std::unique_ptr<ui::HeadlessWidgetSet> MakeWidgets() {
        auto widgets = std::make_unique<CaptionWidths>();
        widgets->widths = {{u"Thirty", 30}, {u"Seventy", 70}};
        return widgets;
    }

    ShownWindow Show(TConfigurableDialog& dialog) {
        ShownWindow shown;
        RecordAndClose(shown);
        dialog.Execute();
        return shown;
    }
    TConfigurableDialog dialog_{nullptr};
};

TEST_F(DialogLayoutTest, ButtonWidthsFollowTheirCaptionsAndGlyphs) {
    struct Case {
        UString caption;
        TBitBtnKind kind;
        ui::TBitmap glyph;
        int width;
    };
    const Case cases[] = {
        {u"Thirty", bkCustom, {}, 74},                  // 30 + 15 is under the smallest width
        {u"Seventy", bkCustom, {}, 85},                 // 70 + 15
        {u"&Yes", bkCustom, {}, 74},                    // the "&" takes no width
        {u"0123456789", bkCustom, {}, 85},              // ten characters of 7 px
        {u"Seventy", bkCustom, {u"pic", 40, 20}, 105},  // a strip of two 20-pixel images adds one
        {u"Seventy", bkCustom, {u"pic", 30, 20}, 115},  // not a whole strip: one image 30 wide
        {u"", bkOK, {}, 90},                            // "OK" with its 16-pixel standard image
        {u"", bkCancel, {}, 90},
    };
    for (const Case& c : cases) {
        dialog_.BtnReset();
        TConfigurableDialogButton& button = dialog_.Buttons().Add().WithCaption(c.caption);
        button.SetKind(c.kind);
        button.SetGlyph(c.glyph);
        const ShownWindow shown = Show(dialog_);
        ASSERT_EQ(shown.Of("TBitBtn").size(), 1u);
        EXPECT_EQ(shown.Of("TBitBtn")[0].bounds.Width, c.width) << ToUtf8(c.caption) << " kind " << int(c.kind);
    }
}

// No icon for mtCustom; the message is broken to fit 200 pixels: "The quick brown fox jumps"
// (175 px) and "over the lazy dog" (the terminator makes the last word 28 px).
TEST_F(DialogLayoutTest, LongMessageBreaksAtTheLargestWidth) {
    dialog_.SetDlgType(mtCustom);
    dialog_.SetMessage(u"The quick brown fox jumps over the lazy dog");
    dialog_.SetMaxMessageWidth(200);
    dialog_.CreateButtons({bkOK});
    const ShownWindow shown = Show(dialog_);
    EXPECT_EQ(shown.title, "vorl Updater") << "mtCustom without a caption takes the application's title";
    EXPECT_TRUE(shown.Of("TImage").empty());
    EXPECT_EQ(shown.bounds, (TRect{512 - 103, 384 - 39, 16 + 175 + 16, 10 + 26 + 23 + 10 + 10}));
    const auto message = shown.Of("TLabel");
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].name, "Message");
    EXPECT_EQ(message[0].bounds, (TRect{16, 10, 175, 26}));
    EXPECT_EQ(shown.Of("TBitBtn")[0].bounds, (TRect{207 - 16 - 90, 46, 90, 23}));
}

// Broken to fit 100 px the message takes four lines, which the window keeps room for; shown 140
// wide, the label fits its own text in three.
TEST_F(DialogLayoutTest, MessageIsNeverNarrowerThanTheSmallestWidth) {
    dialog_.SetDlgType(mtCustom);
    dialog_.SetMessage(u"The quick brown fox jumps over the lazy dog");
    dialog_.SetMaxMessageWidth(100);
    const ShownWindow shown = Show(dialog_);
    EXPECT_EQ(shown.Of("TLabel")[0].bounds, (TRect{16, 10, 140, 3 * 13}));
    EXPECT_EQ(shown.bounds.Width, 16 + 140 + 16);
    EXPECT_EQ(shown.bounds.Height, 10 + 4 * 13 + 23 + 10 + 10);
}

// A font with 4-pixel lines leaves the 32-pixel icon taller than message and buttons: vertical
// margin MulDiv(6, 4, 8) = 3, button height 7, spacing 3, message 4.
struct TinyLines : ui::HeadlessWidgetSet {
    ui::TSize TextExtent(const ui::TFont&, UStringView text) override { return {static_cast<int>(text.size()) * 7, 4}; }
    ui::TSize WrappedTextExtent(const ui::TFont&, UStringView, int) override { return {0, 4}; }
};

class DialogTinyFontTest : public DialogFixture {
protected:
    DialogTinyFontTest() : DialogFixture(std::make_unique<TinyLines>()) {}
};

TEST_F(DialogTinyFontTest, AnIconKeepsTheWindowTallEnough) {
    TConfigurableDialog dialog(nullptr);
    for (const TMsgDlgType type : {mtWarning, mtCustom}) {
        dialog.SetDlgType(type);
        ShownWindow shown;
        RecordAndClose(shown);
        dialog.Execute();
        EXPECT_EQ(shown.bounds.Height, type == mtCustom ? 2 * 3 + 4 + 7 + 3 : 2 * 3 + 32) << int(type);
    }
}

// "Log in" with two labelled fields, OK and Cancel, and the question icon. Labels 9 and 8
// characters: 63 + 8 = 71 wide, plus the spacing 14: 85. Each edit box is 121 x 21 as made.
TEST_F(DialogLayoutTest, TwoLabelledInputFields) {
    dialog_.SetDlgType(mtConfirmation);
    dialog_.SetMessage(u"Log in");
    dialog_.Edits().Add().WithCaption(u"User name");
    dialog_.Edits().Add().WithCaption(u"Password").AsPassword().WithWidth(60);
    dialog_.CreateButtons({bkOK, bkCancel});
    const ShownWindow shown = Show(dialog_);
    EXPECT_EQ(shown.title, "Confirm");
    // Content: widest input 140 + labels 85 = 225; client 62 + 225 + 16 wide, 2 x 10 +
    // (13 + 23 + 10 + 2 x (21 + 10)) high.
    EXPECT_EQ(shown.bounds, (TRect{512 - 151, 384 - 64, 303, 128}));
    EXPECT_EQ(shown.Of("TImage")[0].bounds, (TRect{16, 10, 32, 32}));
    const auto labels = shown.Of("TLabel");
    ASSERT_EQ(labels.size(), 3u);
    // One pixel below the box's top plus its 2-pixel frame.
    EXPECT_EQ(labels[0].bounds, (TRect{62, 36, 85, 13}));
    EXPECT_EQ(labels[1].bounds, (TRect{62, 67, 85, 13}));
    EXPECT_EQ(labels[2].bounds, (TRect{62, 10, 140, 13}));
    const auto edits = shown.Of("TEdit");
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].bounds, (TRect{147, 33, 140, 21}));
    EXPECT_EQ(edits[1].bounds, (TRect{147, 64, 105, 21})) << "60 dialog units: MulDiv(60, 7, 4)";
    const auto buttons = shown.Of("TBitBtn");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, "OK");
    EXPECT_EQ(buttons[0].bounds, (TRect{100, 95, 90, 23}));
    EXPECT_EQ(buttons[1].text, "Cancel");
    EXPECT_EQ(buttons[1].bounds, (TRect{197, 95, 90, 23}));
}

// The widest label sets the column for every labelled field; a field without a caption has no
// label and starts where the message does.
TEST_F(DialogLayoutTest, LabelColumnAndUnlabelledField) {
    dialog_.SetDlgType(mtCustom);
    dialog_.SetMessage(u"Hi");
    dialog_.Edits().Add().WithCaption(u"A");
    dialog_.Edits().Add();
    const ShownWindow shown = Show(dialog_);
    const auto labels = shown.Of("TLabel");
    ASSERT_EQ(labels.size(), 2u) << "one field label and the message";
    EXPECT_EQ(labels[0].bounds.Width, 35 + 14) << "the smallest label width, then the spacing";
    const auto edits = shown.Of("TEdit");
    EXPECT_EQ(edits[0].bounds.Left, 16 + 49);
    EXPECT_EQ(edits[1].bounds.Left, 16);
    EXPECT_EQ(edits[0].bounds.Width, 140) << "message width 140 less the labels is under the smallest input";
}

// Bold text 9 pixels a character, regular 7; the blanks where a message breaks stay 7.
class WiderBold : public ui::HeadlessWidgetSet {
public:
    ui::TSize TextExtent(const ui::TFont& font, UStringView text) override {
        return {static_cast<int>(text.size()) * (font.Bold ? 9 : CharWidth), LineHeight};
    }
};

class DialogBoldTextTest : public DialogFixture {
protected:
    DialogBoldTextTest() : DialogFixture(std::make_unique<WiderBold>()) {}
};

// The controls show the window's text bold, so it is measured bold, or a message would wrap and
// a caption overflow its button; the margins and spacings still follow the regular W = 7.
TEST_F(DialogBoldTextTest, TextsAreMeasuredInTheBoldTheyShowIn) {
    TConfigurableDialog dialog(nullptr);
    dialog.SetDlgType(mtCustom);
    dialog.SetMessage(u"Socket Error # 10061");  // 18 characters and the terminator bold, 3 blanks: 183
    dialog.Edits().Add().WithCaption(u"User name");
    dialog.Buttons().Add().WithCaption(u"Seventy");
    ShownWindow shown;
    RecordAndClose(shown);
    dialog.Execute();
    const auto labels = shown.Of("TLabel");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].bounds, (TRect{16, 10, 183, 13})) << "one line, at the regular margins";
    EXPECT_EQ(labels[0].bounds.Width, 81 + 8 + 14) << "the caption's 81 bold pixels, 8 more, then the spacing";
    EXPECT_EQ(shown.Of("TBitBtn")[0].bounds.Width, 63 + 15) << "wider than the smallest width 74 once bold";
}

}  // namespace
