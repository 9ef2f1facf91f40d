// While the program waits for something outside it (a command script), its window is painted
// but takes none of the user's input, then or afterwards.
#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl.H>

namespace vorl_test {
namespace {

TEST_F(RealWindowTest, AWaitThatOnlyPaintsDropsClicksKeysAndTheCloseBox) {
    Show();
    const Fl_Widget* ok = WidgetOf(*form_.ok);
    const auto xdotool = StartXdotool({"mousemove", "--window", WindowId(Window()), std::to_string(ok->x() + ok->w() / 2),
                                       std::to_string(ok->y() + ok->h() / 2), "click", "1", "type", "abc"});
    ASSERT_NE(xdotool, nullptr);
    const UString before = form_.edit->Text();
    int roundsAfterInput = 0;
    bool changed = false, painted = false, inputDone = false;
    application_.Widgets().PaintWhileWaiting([&] {
        if (!changed) {
            SendCloseRequest(Window());
            form_.label->SetText(u"changed while waiting");
            changed = true;
        } else if (!Fl::damage()) {
            painted = true;
        }
        if (!inputDone) inputDone = !xdotool->Running();
        // The server delivers what xdotool did some rounds later.
        return inputDone && ++roundsAfterInput > 20;
    });
    Settle();
    EXPECT_TRUE(xdotool->ExitCode() == 0) << "xdotool did its part";
    EXPECT_TRUE(painted) << "the changed label was drawn during the wait";
    EXPECT_EQ(form_.okPressed, 0);
    EXPECT_EQ(form_.edit->Text(), before) << "the keys typed went nowhere";
    EXPECT_FALSE(application_.Terminated());
    EXPECT_TRUE(Window().shown());

    // Once the wait is over the window takes input as before.
    Click(*form_.ok);
    EXPECT_EQ(form_.okPressed, 1);
}

}  // namespace
}  // namespace vorl_test
