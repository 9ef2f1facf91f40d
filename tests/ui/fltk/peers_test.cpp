// Whatever the program changes on a control shows on its widget at once.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "ui/fltk/form_peer.h"
#include "ui/fltk/menu_bar.h"
#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Text_Editor.H>

using namespace ui;

namespace vorl_test {
namespace {

using ui::fltk::MenuBar;

std::string EditorText(Fl_Widget* widget) {
    // Fl_Text_Buffer::text returns a malloc'd copy, and free releases it once it has been copied
    // into the string.
    std::unique_ptr<char, decltype(&std::free)> text(static_cast<Fl_Text_Editor*>(widget)->buffer()->text(), &std::free);
    return text.get();
}

// Each case has a name, a change made after Show, and a check on the widgets made after Settle.
struct ModelChange {
    const char* name;
    std::function<void(SampleForm&)> change;
    std::function<bool(SampleForm&)> shown;
};

// Test lists name a case by its name, not by its bytes.
void PrintTo(const ModelChange& change, std::ostream* out) { *out << change.name; }

class PeerTest : public RealWindowTest, public ::testing::WithParamInterface<ModelChange> {};

TEST_P(PeerTest, TheWidgetShowsTheChange) {
    Show();
    GetParam().change(form_);
    // Settle comes between the change and the check, so the check sees the widgets after the
    // change has been handled.
    Settle();
    EXPECT_TRUE(GetParam().shown(form_));
}

// This is a short form for the lambdas below.
Fl_Widget* W(const TControl& control) { return RealWindowTest::WidgetOfControl(control); }

INSTANTIATE_TEST_SUITE_P(
    Changes, PeerTest,
    ::testing::Values(
        ModelChange{"EditText", [](SampleForm& f) { f.edit->SetText(u"C:\\Temp @ home"); },
                    [](SampleForm& f) { return std::string(static_cast<Fl_Input*>(W(*f.edit))->value()) == "C:\\Temp @ home"; }},
        ModelChange{"LabelTextResizesIt",
                    [](SampleForm& f) { f.label->SetText(u"A longer caption"); },
                    [](SampleForm& f) {
                        // The label's text resizes it. The widget width must match the model's
                        // width, and that width must exceed 60.
                        return std::string(W(*f.label)->label()) == "A longer caption" &&
                               W(*f.label)->w() == f.label->BoundsRect().Width && f.label->BoundsRect().Width > 60;
                    }},
        ModelChange{"Hidden", [](SampleForm& f) { f.edit->SetVisible(false); },
                    [](SampleForm& f) { return !W(*f.edit)->visible(); }},
        ModelChange{"HiddenPanelHidesItsControls", [](SampleForm& f) { f.panel->SetVisible(false); },
                    [](SampleForm& f) { return !W(*f.label)->visible_r(); }},
        ModelChange{"Disabled", [](SampleForm& f) { f.ok->SetEnabled(false); },
                    [](SampleForm& f) { return !W(*f.ok)->active(); }},
        ModelChange{"Bold", [](SampleForm& f) { f.edit->SetBold(true); },
                    [](SampleForm& f) { return static_cast<Fl_Input*>(W(*f.edit))->textfont() == FL_HELVETICA_BOLD; }},
        ModelChange{"MemoLines", [](SampleForm& f) { f.memo->Append(u"one\r\ntwo"); },
                    [](SampleForm& f) { return EditorText(W(*f.memo)) == "one\ntwo"; }},
        ModelChange{"MemoCleared",
                    [](SampleForm& f) {
                        // Append and then Clear must leave the editor's buffer empty, not holding
                        // "one".
                        f.memo->Append(u"one");
                        f.memo->Clear();
                    },
                    [](SampleForm& f) { return EditorText(W(*f.memo)).empty(); }},
        ModelChange{"ProgressPosition", [](SampleForm& f) { f.progress->SetPosition(40); },
                    [](SampleForm& f) { return static_cast<Fl_Progress*>(W(*f.progress))->value() == 40.0f; }},
        ModelChange{"ComboChoice", [](SampleForm& f) { f.combo->SetText(u"Second & last"); },
                    [](SampleForm& f) { return static_cast<Fl_Choice*>(W(*f.combo))->value() == 1; }},
        ModelChange{"PanelMovesItsControls", [](SampleForm& f) { f.panel->SetBounds(160, 20, 120, 60); },
                    [](SampleForm& f) { return W(*f.label)->x() == 168 && W(*f.label)->y() == MenuBar::Height + 26; }},
        ModelChange{"Picture", [](SampleForm& f) { f.logo->SetPicture(u"no such picture"); },
                    [](SampleForm& f) { return W(*f.logo)->image() == nullptr; }},
        ModelChange{"Caption", [](SampleForm& f) { f.SetText(u"Renamed"); },
                    [](SampleForm& f) { return std::string(ui::fltk::WindowOf(f)->label()) == "Renamed"; }},
        ModelChange{"FontColour", [](SampleForm& f) { f.label->SetFontColor(ui::RGB(128, 0, 128)); },
                    [](SampleForm& f) { return W(*f.label)->labelcolor() == fl_rgb_color(128, 0, 128); }},
        ModelChange{"HintAsTooltip",
                    [](SampleForm& f) {
                        // The hint becomes a tooltip only when ShowHint is set.
                        f.logo->SetHint(u"click for the site");
                        f.logo->SetShowHint(true);
                    },
                    [](SampleForm& f) {
                        const char* tip = W(*f.logo)->tooltip();
                        return tip && std::string(tip) == "click for the site";
                    }},
        ModelChange{"HintWithoutShowHintIsNoTooltip", [](SampleForm& f) { f.logo->SetHint(u"status bar only"); },
                    [](SampleForm& f) { return W(*f.logo)->tooltip() == nullptr; }},
        ModelChange{"StatusBarShowsTheLongHint", [](SampleForm&) { Application().SetHint(u"Short|Long part"); },
                    [](SampleForm& f) { return std::string(W(*f.status)->label()) == "Long part"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealWindowTest, APictureIsShownByItsName) {
    Show();
    // The form set plx_logo, so this image is 32 wide. Switching to tkr_logo must replace the
    // image pointer.
    const Fl_Image* plx = WidgetOf(*form_.logo)->image();
    ASSERT_NE(plx, nullptr);
    EXPECT_EQ(plx->w(), 32);
    form_.logo->SetPicture(u"tkr_logo");
    EXPECT_NE(WidgetOf(*form_.logo)->image(), plx);
}

// The mouse over a picture, and a click on it, reach the control as they do headless.
TEST_F(RealWindowTest, APictureTakesMouseMovesAndClicks) {
    int moves = 0, clicks = 0;
    form_.logo->OnMouseMove = [&] { ++moves; };
    form_.logo->OnClick = [&] { ++clicks; };
    Show();
    // Click first moves the pointer, so mouse moves are counted as well as the single click.
    Click(*form_.logo);
    Settle();
    EXPECT_GT(moves, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RealWindowTest, ControlsAddedAfterTheWindowOpenedGetWidgetsWhenItIsShownAgain) {
    Show();
    // The label is made after the window was shown. Showing the form again must give it a widget
    // in the same Fl_Window.
    TLabel& late = form_.Make<TLabel>(&form_, u"Late");
    late.SetText(u"Late");
    form_.Show();
    ASSERT_NE(WidgetOf(late), nullptr);
    EXPECT_EQ(WidgetOf(late)->window(), &Window());
}

}  // namespace
}  // namespace vorl_test
