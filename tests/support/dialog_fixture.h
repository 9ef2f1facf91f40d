#pragma once
// Runs dialogs in this process on the headless backend (7 px per character, 13 px per line, a
// 1024 x 768 screen), with a user who does to each modal window what the test says.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_widget_set.h"

namespace ui {
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << "}";
}
}  // namespace ui

class ModalUser : public ui::ScriptedUser {
public:
    // Acts on the window; what it leaves open is closed by the close box.
    std::function<void(ui::TForm&)> OnModal;
    int modalCount = 0;

    void RunMainLoop(ui::TApplication&) override {}
    void RunModal(ui::TForm& form) override;
    bool FileDialog(ui::TFileDialog&) override { return false; }
};

// One control of a window as it stood when the window was shown.
struct ShownControl {
    std::string kind;  // class name
    std::string name;
    std::string text;
    ui::TRect bounds;
};

struct ShownWindow {
    std::string title;
    ui::TRect bounds;
    std::vector<ShownControl> controls;  // in creation order
    // The controls of one class, in creation order.
    std::vector<ShownControl> Of(const std::string& kind) const;
};

ShownWindow Snapshot(const ui::TForm& form);

class DialogFixture : public ::testing::Test {
protected:
    explicit DialogFixture(std::unique_ptr<ui::HeadlessWidgetSet> widgets = std::make_unique<ui::HeadlessWidgetSet>());

    // Shows nothing to the user but records the window as it opened, then closes it as the
    // close box would.
    void RecordAndClose(ShownWindow& into);

    ModalUser user_;
    std::unique_ptr<ui::TApplication> app_;
    std::vector<UString> exceptions_;  // what reached the exception hook
};
