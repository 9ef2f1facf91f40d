/*
 * Sets the title first, then creates the main window, then the about box, which is published
 * through the global AboutBox.
 */
#include "ProgramSetup.h"

#include "About.h"
#include "SDIMAIN.h"

void InitializeApplication(ui::TApplication& application) { application.Title = u"vorl Updater"; }

TSDIAppForm& SetUpProgram(ui::TApplication& application) {
    InitializeApplication(application);
    TSDIAppForm& main = application.CreateForm<TSDIAppForm>();
    AboutBox = &application.CreateForm<TAboutBox>();
    return main;
}
