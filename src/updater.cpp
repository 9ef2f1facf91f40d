// The program's entry: the application object, the main window, the message loop.
//   updater                          the real window
//   updater --headless --script FILE the same program driven by a script ("-": standard input)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "ProgramSetup.h"
#include "base/exception.h"
#include "platform/process.h"
#include "platform/temp_files.h"
#include "ui/application.h"
#include "ui/headless/headless_widget_set.h"
#include "ui/headless/script_driver.h"
#include "ui/native_widget_set.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: updater [--headless --script FILE]\n");
    return 2;
}

// The same start and loop whatever shows the window.
void RunProgram(std::unique_ptr<ui::WidgetSet> widgets) {
    ui::TApplication application(std::move(widgets));
    SetUpProgram(application);
    application.Run();
}

int RunScript(const char* path) {
    std::ifstream file;
    if (std::strcmp(path, "-") != 0) {
        file.open(path);
        if (!file) {
            std::fprintf(stderr, "updater: cannot read the script %s\n", path);
            return 2;
        }
    }
    ui::ScriptDriver driver(file.is_open() ? static_cast<std::istream&>(file) : std::cin, std::cout);
    auto widgets = std::make_unique<ui::HeadlessWidgetSet>();
    widgets->SetUser(&driver);
    RunProgram(std::move(widgets));
    return driver.ExitCode();
}

// Without a display there is no window to show: the program says what is missing and how else it
// runs, rather than leaving the toolkit's last word.
int RunWindow() {
    std::unique_ptr<ui::WidgetSet> widgets;
    try {
        widgets = ui::CreateNativeWidgetSet();
    } catch (const Exception& e) {
        std::fprintf(stderr,
                     "updater: %s.\n"
                     "The window needs an X display. Start it from a desktop session, or on a virtual display:\n"
                     "  xvfb-run -s '-screen 0 1024x768x24' updater\n"
                     "or without a window, driven by a script:\n"
                     "  updater --headless --script FILE\n",
                     e.what());
        return 1;
    }
    RunProgram(std::move(widgets));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareProcess();
    platform::RemoveStaleTempFolders();  // what a killed run left
    if (argc == 4 && std::strcmp(argv[1], "--headless") == 0 && std::strcmp(argv[2], "--script") == 0)
        return RunScript(argv[3]);
    if (argc != 1) return Usage();
    return RunWindow();
}
