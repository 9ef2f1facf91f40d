// Buttons of the standard kinds in a real window: one image of their two-image strip beside the
// caption, the coloured one while enabled and the grey one while disabled.
#include "ui/buttons.h"
#include "ui/fltk/real_window_fixture.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl_Image.H>

namespace vorl_test {
namespace {

// Pixels whose green stands well above red and blue: the check mark of OK.
int GreenPixels(const Fl_Image& image) {
    const auto* pixels = reinterpret_cast<const unsigned char*>(image.data()[0]);
    const int depth = image.d(), rowBytes = image.ld() ? image.ld() : image.w() * depth;
    int count = 0;
    for (int y = 0; y < image.h(); ++y)
        for (int x = 0; x < image.w(); ++x) {
            const unsigned char* p = pixels + y * rowBytes + x * depth;
            if (depth >= 3 && p[1] > p[0] + 40 && p[1] > p[2] + 40) ++count;
        }
    return count;
}

TEST_F(RealWindowTest, StandardKindShowsOneImageOfItsStrip) {
    ui::TBitBtn& button = form_.Make<ui::TBitBtn>(&form_, u"Glyphed");
    button.SetKind(ui::bkOK);
    button.SetBounds(100, 200, 90, 25);
    Show();
    const Fl_Widget* widget = WidgetOf(button);
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->image(), nullptr);
    ASSERT_NE(widget->deimage(), nullptr);
    EXPECT_EQ(widget->image()->w(), 16) << "one image of the 32-pixel strip";
    EXPECT_EQ(widget->image()->h(), 16);
    EXPECT_EQ(widget->deimage()->w(), 16);
    EXPECT_GT(GreenPixels(*widget->image()), 10) << "the normal image is the first";
    EXPECT_EQ(GreenPixels(*widget->deimage()), 0) << "the disabled image is the grey second";
    EXPECT_STREQ(widget->label(), "OK");
}

}  // namespace
}  // namespace vorl_test
