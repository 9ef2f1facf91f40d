// Text measured in the window font, the file-dialog filters, the compiled-in pictures.

#include "ui/fltk/file_filter.h"
#include "ui/fltk/picture_store.h"
#include "ui/picture_data.h"
#include "ui/fltk/real_window_fixture.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/fl_draw.H>

using namespace ui;

namespace vorl_test {
namespace {

using MeasureTest = RealWindowTest;

// Tahoma at 13 pixels, as the system measures it: a 16-pixel line, 13 above the baseline.
TEST_F(MeasureTest, TheWindowFontHasTheSystemsLineMetrics) {
    const TTextMetric metric = Application().Widgets().TextMetrics(TFont{});
    EXPECT_EQ(metric.Height, 16);
    EXPECT_EQ(metric.Ascent, 13);
    EXPECT_EQ(metric.Descent, 3);
    EXPECT_EQ(metric.InternalLeading, 3);
}

struct Extent {
    const char16_t* text;
    bool bold;
    int systemWidth;  // what the system's Tahoma gives
};

void PrintTo(const Extent& extent, std::ostream* out) { *out << ToUtf8(extent.text); }

class TextExtentTest : public RealWindowTest, public ::testing::WithParamInterface<Extent> {};

// Wine's Tahoma is drawn from outlines, the system's from hinted ones: widths may differ by a few
// pixels, a fallback sans font would miss by far more.
TEST_P(TextExtentTest, IsCloseToTheSystemsWidthOnOneLine) {
    TFont font;
    font.Bold = GetParam().bold;
    const TSize size = Application().Widgets().TextExtent(font, GetParam().text);
    EXPECT_EQ(size.cy, 16);
    EXPECT_NEAR(size.cx, GetParam().systemWidth, GetParam().systemWidth / 14.0);
}

INSTANTIATE_TEST_SUITE_P(DesignTexts, TextExtentTest,
                         ::testing::Values(Extent{u"Proxy Server/Port:", false, 106}, Extent{u"Version Date", false, 73},
                                           Extent{u"Download progress..", false, 118},
                                           Extent{u"TKR / DV Exe Available", false, 138},
                                           Extent{u"Downloads Folder:", true, 118}));

TEST_F(MeasureTest, AnEmptyTextIsOneLineHigh) { EXPECT_EQ(Application().Widgets().TextExtent(TFont{}, u""), (TSize{0, 16})); }

TEST_F(MeasureTest, WrappedTextBreaksAtBlanksAndALongWordStandsAlone) {
    WidgetSet& widgets = Application().Widgets();
    const TFont font;
    const int word = widgets.TextExtent(font, u"Update").cx;
    const TSize two = widgets.WrappedTextExtent(font, u"Update Update", word + 2);
    EXPECT_EQ(two, (TSize{word, 32}));
    const TSize one = widgets.WrappedTextExtent(font, u"Update Update", 1000);
    EXPECT_EQ(one.cy, 16);
    const TSize alone = widgets.WrappedTextExtent(font, u"Unbreakable", 10);
    EXPECT_EQ(alone, widgets.TextExtent(font, u"Unbreakable"));
    EXPECT_EQ(widgets.WrappedTextExtent(font, u"one\r\ntwo", 1000).cy, 32);
}

struct FilterCase {
    const char16_t* filter;
    const char* fltk;
};

void PrintTo(const FilterCase& filter, std::ostream* out) { *out << ToUtf8(filter.filter); }

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, BecomesFltksForm) { EXPECT_EQ(ui::fltk::ToFltkFilter(GetParam().filter), GetParam().fltk); }

INSTANTIATE_TEST_SUITE_P(
    Filters, FileFilterTest,
    ::testing::Values(FilterCase{u"All Files (*.*)|*.*", "All Files (*.*)\t*"}, FilterCase{u"", ""},
                      FilterCase{u"Text (*.txt)|*.txt|All Files (*.*)|*.*", "Text (*.txt)\t*.txt\nAll Files (*.*)\t*"},
                      FilterCase{u"Logs|*.txt;*.log", "Logs\t*.{txt,log}"}, FilterCase{u"Logs|*.txt; *.*", "Logs\t*"},
                      FilterCase{u"Dangling description", ""}));

TEST(PictureTest, EachNamedPictureIs32By32AndAnUnknownNameHasNone) {
    for (const char16_t* name : {u"app_icon", u"plx_logo", u"tkr_logo", u"dv_icon"}) {
        const char* const* data = ui::PictureData(name);
        ASSERT_NE(data, nullptr);
        int width = 0, height = 0;
        ASSERT_TRUE(fl_measure_pixmap(data, width, height));
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 32);
    }
    EXPECT_EQ(ui::PictureData(u"PLX_LOGO"), nullptr);
}

}  // namespace
}  // namespace vorl_test
