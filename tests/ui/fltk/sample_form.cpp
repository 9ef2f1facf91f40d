/*
 * Builds the window the real-window tests drive: the actions first, then the menu, then the
 * controls. openItem takes openAction, so MakeActions must run before MakeMenu. Handlers raise
 * counters (opened, exited, okPressed, cancelPressed) that the tests read. Tab orders differ from
 * the order of making, and the edit box ends as the active control.
 */
#include "ui/fltk/sample_form.h"

using namespace ui;

namespace vorl_test {

SampleForm::SampleForm(TComponent* owner) : TForm(owner, u"Sample") {
    SetText(u"Sample window");
    SetClientSize(Width, Height);
    MakeActions();
    MakeMenu();
    MakeControls();
}

void SampleForm::MakeActions() {
    actions = &Make<TActionList>(u"Actions");
    // The tests' ctrl+o reaches this action's shortcut, and its handler raises opened.
    openAction = &actions->Add(u"OpenAction", u"File", u"&Open", u"Open|Open a file", {u'O', true});
    openAction->OnExecute = [this] { ++opened; };
    // The edit actions work on whichever edit box has the focus, as the system's standard ones do.
    const auto onFocusedEdit = [this](void (TEdit::*command)()) {
        return [this, command] {
            if (auto* focused = dynamic_cast<TEdit*>(ActiveControl())) (focused->*command)();
        };
    };
    actions->Add(u"CopyAction", u"Edit", u"&Copy", u"Copy|Copy", {u'C', true}).OnExecute = onFocusedEdit(&TEdit::CopyToClipboard);
    actions->Add(u"CutAction", u"Edit", u"Cu&t", u"Cut|Cut", {u'X', true}).OnExecute = onFocusedEdit(&TEdit::CutToClipboard);
    actions->Add(u"PasteAction", u"Edit", u"&Paste", u"Paste|Paste", {u'V', true}).OnExecute =
        onFocusedEdit(&TEdit::PasteFromClipboard);
}

void SampleForm::MakeMenu() {
    menu = &Make<TMainMenu>(u"Menu");
    Menu = menu;
    fileMenu = &menu->AddMenu(u"FileMenu", u"&File", u"File commands");
    // The caption is empty. The menu test shows "&Open" and the hint "Open|Open a file", both
    // taken from the action.
    openItem = &fileMenu->Add(u"OpenItem", u"");
    openItem->SetAction(openAction);
    hiddenItem = &fileMenu->Add(u"HiddenItem", u"Hidden command");
    // The item stays out of the menu until a test makes it visible.
    hiddenItem->SetVisible(false);
    exitItem = &fileMenu->Add(u"ExitItem", u"E&xit", u"Exit|Leave the program");
    exitItem->OnClick = [this] { ++exited; };
}

void SampleForm::MakeControls() {
    edit = &Make<TEdit>(this, u"Edit");
    edit->SetBounds(10, 10, 150, 24);
    edit->SetTabOrder(1);
    edit->SetHint(u"Folder|The folder to use");
    password = &Make<TEdit>(this, u"Password");
    password->PasswordChar = u'*';
    password->SetBounds(10, 40, 150, 24);
    password->SetTabOrder(2);
    memo = &Make<TMemo>(this, u"Memo");
    memo->SetBounds(10, 70, 150, 100);
    // The memo was made third but is first in the tab order, which the Tab test relies on.
    memo->SetTabOrder(0);
    panel = &Make<TPanel>(this, u"Panel");
    panel->BevelOuter = TBevelCut::bvLowered;
    panel->SetBounds(170, 10, 120, 60);
    label = &Make<TLabel>(panel, u"Label");
    label->SetText(u"Inside");
    // The label keeps the width and height that SetText gave it; only its position changes.
    label->SetBounds(8, 6, label->BoundsRect().Width, label->BoundsRect().Height);
    logo = &Make<TImage>(panel, u"Logo");
    logo->SetBounds(80, 6, 32, 32);
    logo->SetPicture(u"plx_logo");
    progress = &Make<TProgressBar>(this, u"Progress");
    progress->SetBounds(170, 80, 120, 17);
    combo = &Make<TComboBox>(this, u"Combo");
    // This makes the combo a choice widget, which is read as an Fl_Choice in the peer tests.
    combo->DropDownList = true;
    combo->SetBounds(170, 110, 120, 24);
    combo->SetItems({u"First", u"Second & last"});
    combo->SetTabOrder(3);
    ok = &Make<TButton>(this, u"OK");
    ok->SetText(u"OK");
    // Default makes Return press this button; Cancel on the next button makes Escape press that
    // one.
    ok->Default = true;
    ok->SetBounds(10, 200, 75, 25);
    ok->SetTabOrder(4);
    ok->SetHint(u"Accept");
    ok->OnClick = [this] { ++okPressed; };
    cancel = &Make<TButton>(this, u"Cancel");
    cancel->SetText(u"Cancel");
    cancel->Cancel = true;
    cancel->SetBounds(95, 200, 75, 25);
    cancel->SetTabOrder(5);
    cancel->OnClick = [this] { ++cancelPressed; };
    status = &Make<TStatusBar>(this, u"Status");
    // Show gives the keyboard to the edit box, so the tests start typing there.
    SetActiveControl(edit);
}

}  // namespace vorl_test
