// The message box of the remote-support command in a real window: its title, the error icon, the
// message and one OK button, as a person sees them; a screenshot of it stays under the build tree.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "abcDialog.h"
#include "ui/extctrls.h"
#include "ui/fltk/form_peer.h"
#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
#include "ui/fltk/x_window_facts.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl.H>

namespace fs = std::filesystem;

namespace vorl_test {
namespace {

const fs::path Screenshot = fs::path(VORL_TEST_ARTIFACTS) / "file_not_found.png";

// What the box showed while it was open.
struct Seen {
    std::string title;
    XGeometry geometry;
    int clientWidth = 0, clientHeight = 0;
    bool iconShown = false;
    int iconWidth = 0, iconHeight = 0;
    std::string message;
    std::vector<std::string> buttons;
    int screenshotStatus = -1;
    std::unique_ptr<StartedProgram> user;  // xdotool pressing OK
};

// The window as the X server shows it, kept as Screenshot; the exit code of the first step that
// failed, or 0.
int TakeScreenshot(Fl_Window& window) {
    fs::create_directories(Screenshot.parent_path());
    const fs::path dump = fs::path(Screenshot).replace_extension(".xwd");
    const ProgramRun grab = RunProgram("xwd", {"-silent", "-id", WindowId(window), "-out", dump.string()}, fs::path());
    if (grab.exitCode != 0) return grab.exitCode;
    const ProgramRun convert =
        RunProgram("/usr/bin/convert", {"xwd:" + dump.string(), "png:" + Screenshot.string()}, fs::path());
    fs::remove(dump);
    return convert.exitCode;
}

class MessageDialogWindowTest : public RealWindowTest {
protected:
    // The box the application shows modally; null until it is open.
    ui::TForm* OpenBox() const {
        for (const auto& component : application_.Components())
            if (auto* form = dynamic_cast<ui::TForm*>(component.get()); form && form->Modal()) return form;
        return nullptr;
    }

    // Once the box is on the screen: notes what it shows, keeps a screenshot, then presses OK.
    static void LookAtTheBox(void* data) {
        auto& self = *static_cast<MessageDialogWindowTest*>(data);
        ui::TForm* box = self.OpenBox();
        Fl_Window* window = box ? ui::fltk::WindowOf(*box) : nullptr;
        if (!window || !window->shown()) return Fl::repeat_timeout(0.1, LookAtTheBox, data);
        Settle();
        Fl::flush();
        Seen& seen = self.seen_;
        seen.title = window->label() ? window->label() : "";
        seen.geometry = GeometryOf(*window);
        seen.clientWidth = box->ClientWidth();
        seen.clientHeight = box->ClientHeight();
        ui::TButton* ok = nullptr;
        for (const auto& component : box->Components()) {
            auto* control = dynamic_cast<ui::TControl*>(component.get());
            Fl_Widget* widget = control ? WidgetOfControl(*control) : nullptr;
            if (!widget || !widget->visible()) continue;
            if (dynamic_cast<ui::TImage*>(control) && widget->image()) {
                seen.iconShown = true;
                seen.iconWidth = widget->image()->w();
                seen.iconHeight = widget->image()->h();
            } else if (auto* button = dynamic_cast<ui::TButton*>(control)) {
                seen.buttons.push_back(widget->label() ? widget->label() : "");
                ok = button;
            } else if (dynamic_cast<ui::TLabel*>(control)) {
                seen.message = widget->label() ? widget->label() : "";
            }
        }
        seen.screenshotStatus = TakeScreenshot(*window);
        if (!ok) return ui::Application().Terminate();
        const Fl_Widget* button = WidgetOfControl(*ok);
        seen.user = StartXdotool({"mousemove", "--window", WindowId(*window), std::to_string(button->x() + button->w() / 2),
                                  std::to_string(button->y() + button->h() / 2), "click", "1"});
    }

    Seen seen_;
};

TEST_F(MessageDialogWindowTest, FileNotFoundBoxShowsAndAnswersOK) {
    Show();
    TabcMessageDialog box(&form_);
    box.SetCaption(u"File Not Found");
    box.ButtonCaptions().Clear();
    box.ButtonCaptions().Add(u"OK");
    box.SetButtons({mbOK});
    box.SetDlgType(mtError);
    box.Message().Clear();
    box.Message().Add(u"Quick Support application missing.");
    Fl::add_timeout(0.2, LookAtTheBox, this);
    EXPECT_EQ(box.Execute(), ui::mrOk);
    ASSERT_NE(seen_.user, nullptr) << "the box showed no button";
    EXPECT_TRUE(FinishXdotool(*seen_.user));

    EXPECT_EQ(seen_.title, "File Not Found");
    EXPECT_EQ(seen_.geometry.width, seen_.clientWidth) << "no menu bar: the window is the client area";
    EXPECT_EQ(seen_.geometry.height, seen_.clientHeight);
    EXPECT_TRUE(seen_.iconShown);
    EXPECT_EQ(seen_.iconWidth, 32);
    EXPECT_EQ(seen_.iconHeight, 32);
    EXPECT_EQ(seen_.message, "Quick Support application missing.\n");
    EXPECT_EQ(seen_.buttons, std::vector<std::string>{"OK"});

    EXPECT_EQ(seen_.screenshotStatus, 0);
    std::ifstream png(Screenshot, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << Screenshot;
    std::printf("screenshot: %s\n", Screenshot.c_str());
}

}  // namespace
}  // namespace vorl_test
