#pragma once
// The program's start, shared by the entry and by everything that runs the program in a test:
// the application's title, the main window, then the about box.
#include "ui/application.h"

class TSDIAppForm;

// What the application object holds before any window exists: the title, which a dialog without
// a caption of its own shows.
void InitializeApplication(ui::TApplication& application);

// The application as the entry sets it up before its message loop: InitializeApplication, the
// main window with its start-up sequence, then the about box, hidden. Returns the main window.
TSDIAppForm& SetUpProgram(ui::TApplication& application);
