#pragma once
// The sample window shown on the tests' X display, with the FLTK backend behind it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include "ui/application.h"
#include "ui/fltk/sample_form.h"

namespace vorl_test {

class RealWindowTest : public ::testing::Test {
public:
    static Fl_Widget* WidgetOfControl(const ui::TControl& control);

protected:
    RealWindowTest();

    // Shows the window and gives it the keyboard.
    void Show();
    Fl_Window& Window() const;
    Fl_Widget* WidgetOf(const ui::TControl& control) const { return WidgetOfControl(control); }
    // The pointer to the control's middle, and a click there.
    void Click(const ui::TControl& control);
    void MoveTo(const ui::TControl& control);
    // Keys as xdotool names them ("ctrl+c", "Tab", "Return"), pressed one after another.
    void Keys(const std::vector<std::string>& keys);
    void Type(const std::string& text);

    ui::TApplication application_;
    SampleForm& form_;
};

}  // namespace vorl_test
