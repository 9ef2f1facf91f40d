#pragma once
// A small window with a control of each kind, a menu and actions, for the real-window tests.
#include "ui/actions.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/form.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace vorl_test {

class SampleForm : public ui::TForm {
public:
    static constexpr int Width = 300, Height = 260;
    explicit SampleForm(ui::TComponent* owner);

    ui::TMainMenu* menu;
    ui::TMenuItem *fileMenu, *openItem, *hiddenItem, *exitItem;
    ui::TActionList* actions;
    ui::TAction* openAction;
    ui::TEdit *edit, *password;
    ui::TMemo* memo;
    ui::TPanel* panel;
    ui::TLabel* label;
    ui::TImage* logo;
    ui::TProgressBar* progress;
    ui::TComboBox* combo;
    ui::TButton *ok, *cancel;
    ui::TStatusBar* status;

    int opened = 0, okPressed = 0, cancelPressed = 0, exited = 0;

private:
    void MakeMenu();
    void MakeActions();
    void MakeControls();
};

}  // namespace vorl_test
