#pragma once
// Input as a person gives it: xdotool moves the pointer and presses keys through the X server,
// while FLTK handles the events in this process.
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl_Window.H>

#include "support/program_run.h"

namespace vorl_test {

// Runs xdotool to the end while the windows handle what it causes, then the rest still queued.
void RunXdotool(const std::vector<std::string>& args);
// Starts xdotool and returns at once: for input to a modal window that is not open yet.
std::unique_ptr<StartedProgram> StartXdotool(const std::vector<std::string>& args);
// Waits for a started xdotool, handling events meanwhile; true when it succeeded.
bool FinishXdotool(StartedProgram& xdotool);

// Handles the events the X server has for this process until none are left.
void Settle();
// The X window's number as xdotool takes it.
std::string WindowId(Fl_Window& window);
// Gives the window the keyboard, as a window manager does when the user clicks into it.
void FocusWindow(Fl_Window& window);
// What a window manager sends when the user presses the window's close box; the second waits
// until the window has handled it.
void SendCloseRequest(Fl_Window& window);
void PressCloseBox(Fl_Window& window);

}  // namespace vorl_test
