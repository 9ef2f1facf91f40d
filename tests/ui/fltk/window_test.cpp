// The window itself: its size around the client area, how it may be resized, where it opens,
// its close box and its modal run.

#include "ui/fltk/form_peer.h"
#include "ui/fltk/menu_bar.h"
#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
#include "ui/fltk/x_window_facts.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl.H>

using namespace ui;

namespace vorl_test {
namespace {

using ui::fltk::MenuBar;

TEST_F(RealWindowTest, TheClientAreaLiesBelowTheMenuBarAtTheFormsClientSize) {
    Show();
    const XGeometry window = GeometryOf(Window());
    EXPECT_EQ(window.width, SampleForm::Width);
    EXPECT_EQ(window.height, SampleForm::Height + MenuBar::Height);
    // A control inside a panel: the panel's place, then its own, counted from below the bar.
    EXPECT_EQ(WidgetOf(*form_.label)->x(), 170 + 8);
    EXPECT_EQ(WidgetOf(*form_.label)->y(), MenuBar::Height + 10 + 6);
    const Fl_Widget* status = WidgetOf(*form_.status);
    EXPECT_EQ(status->y() + status->h(), window.height);
    EXPECT_EQ(status->w(), SampleForm::Width);
}

struct SizeCase {
    const char* name;
    TBorderStyle border;
    TSizeConstraints constraints;  // outer size, as the system's frame counts it
    int minWidth, minHeight, maxWidth, maxHeight;  // the X window's, 0: none
};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.name; }

class WindowSizeTest : public RealWindowTest, public ::testing::WithParamInterface<SizeCase> {};

// The system's frame adds 16 to the width and 39 to the height (caption and borders); the menu
// bar is inside the X window, as it is inside the system's outer size.
TEST_P(WindowSizeTest, ConstraintsBecomeTheWindowManagersSizeHints) {
    const SizeCase& c = GetParam();
    form_.BorderStyle = c.border;
    form_.Constraints = c.constraints;
    Show();
    XSizeRange range;
    ASSERT_TRUE(SizeRangeOf(Window(), range));
    EXPECT_EQ(range.minWidth, c.minWidth);
    EXPECT_EQ(range.minHeight, c.minHeight);
    if (c.maxWidth) {
        EXPECT_EQ(range.maxWidth, c.maxWidth);
        EXPECT_EQ(range.maxHeight, c.maxHeight);
    } else {
        EXPECT_TRUE(range.maxWidth == 0 || range.maxWidth >= 10000) << range.maxWidth;
    }
}

constexpr int Inner = SampleForm::Height + MenuBar::Height;
INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowSizeTest,
    ::testing::Values(SizeCase{"FixedByEqualConstraints", TBorderStyle::Sizeable,
                               {SampleForm::Width + 16, Inner + 39, SampleForm::Width + 16, Inner + 39},
                               SampleForm::Width, Inner, SampleForm::Width, Inner},
                      SizeCase{"FixedByDialogFrame", TBorderStyle::Dialog, {}, SampleForm::Width, Inner, SampleForm::Width, Inner},
                      SizeCase{"MinimumOnly", TBorderStyle::Sizeable, {216, 239, 0, 0}, 200, 200, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealWindowTest, ACentredWindowOpensInTheMiddleOfTheScreen) {
    form_.Position = TPosition::ScreenCenter;
    Show();
    const XGeometry window = GeometryOf(Window());
    EXPECT_EQ(window.x, (Fl::w() - SampleForm::Width) / 2);
    EXPECT_EQ(window.y, (Fl::h() - Inner) / 2);
}

TEST_F(RealWindowTest, TheCloseBoxOfTheMainWindowEndsTheProgram) {
    Show();
    PressCloseBox(Window());
    EXPECT_TRUE(application_.Terminated());
}

TEST_F(RealWindowTest, ACloseQueryCanKeepTheWindowOpen) {
    int asked = 0;
    form_.OnCloseQuery = [&] { return ++asked, false; };
    Show();
    PressCloseBox(Window());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(application_.Terminated());
    EXPECT_TRUE(Window().shown());
}

class ModalWindowTest : public RealWindowTest {
protected:
    ModalWindowTest() : dialog_(application_.CreateForm<SampleForm>()) {
        dialog_.SetText(u"Modal sample");
        dialog_.ok->ModalResult = mrOk;
    }
    SampleForm& dialog_;
};

TEST_F(ModalWindowTest, AButtonWithAModalResultEndsTheModalRun) {
    Show();
    // The dialog's OK button, in its window: below the menu bar.
    const auto user = StartXdotool({"search", "--sync", "--name", "^Modal sample$", "mousemove", "--window", "%1", "47",
                                    std::to_string(MenuBar::Height + 212), "click", "1"});
    EXPECT_EQ(dialog_.ShowModal(), mrOk);
    EXPECT_TRUE(FinishXdotool(*user));
    EXPECT_EQ(dialog_.okPressed, 1);
    EXPECT_FALSE(ui::fltk::WindowOf(dialog_)->shown());
}

TEST_F(ModalWindowTest, TheCloseBoxEndsTheModalRunWithCancel) {
    Show();
    Fl::add_timeout(0.3, [](void* dialog) { SendCloseRequest(*ui::fltk::WindowOf(*static_cast<SampleForm*>(dialog))); },
                    &dialog_);
    EXPECT_EQ(dialog_.ShowModal(), mrCancel);
    EXPECT_FALSE(application_.Terminated());
}

}  // namespace
}  // namespace vorl_test
