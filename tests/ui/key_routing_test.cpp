// The keys a window takes before its focused control: every backend only names the key, and the
// form decides where it goes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dialog_fixture.h"
#include "ui/actions.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"

using namespace ui;

namespace {

// An edit box, a memo, a panel holding the default and the cancel button, a plain button, and
// actions with shortcuts; each button and action writes its name into the record.
class KeyForm {
public:
    explicit KeyForm(TForm& form) : form_(form) {
        edit = Add<TEdit>(form, u"Edit", 0);
        memo = Add<TMemo>(form, u"Memo", 1);
        panel = Add<TPanel>(form, u"Panel", 2);
        ok = Button(*panel, u"OK", 0);
        ok->Default = true;
        cancel = Button(*panel, u"Cancel", 1);
        cancel->Cancel = true;
        plain = Button(form, u"Plain", 3);
        TActionList& actions = form.Make<TActionList>(u"Actions");
        Action(actions, u"Ctrl+O");
        Action(actions, u"Alt+X");
        Action(actions, u"P");
    }

    TEdit* edit;
    TMemo* memo;
    TPanel* panel;
    TButton *ok, *cancel, *plain;
    std::vector<std::string> record;

private:
    template <class Control>
    Control* Add(TWinControl& parent, UString name, int tabOrder) {
        auto& control = form_.Make<Control>(&parent, std::move(name));
        control.SetTabOrder(tabOrder);
        return &control;
    }

    TButton* Button(TWinControl& parent, UString name, int tabOrder) {
        TButton* button = Add<TButton>(parent, name, tabOrder);
        button->OnClick = [this, name] { record.push_back(ToUtf8(name)); };
        return button;
    }

    void Action(TActionList& actions, UStringView shortCut) {
        const std::string name = ToUtf8(shortCut);
        actions.Add(FromUtf8(name), u"Keys", FromUtf8(name), u"", TextToShortCut(shortCut)).OnExecute = [this, name] {
            record.push_back(name);
        };
    }

    TForm& form_;
};

struct KeyCase {
    const char* name;
    const char* focused;  // the active control before the key
    const char* key;      // as a shortcut's text names it
    std::function<void(KeyForm&)> before;
    bool taken;
    const char* after;  // what ran, then the control that has the focus
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

const KeyCase kCases[] = {
    {"TabMovesTheFocusOn", "Edit", "Tab", nullptr, true, "focus=Memo"},
    {"TabEntersAPanelsControls", "Memo", "Tab", nullptr, true, "focus=OK"},
    {"ShiftTabFromTheFirstWrapsToTheLast", "Edit", "Shift+Tab", nullptr, true, "focus=Plain"},
    {"CtrlTabIsLeftToTheControl", "Edit", "Ctrl+Tab", nullptr, false, "focus=Edit"},
    {"CtrlShortcutRunsItsAction", "Edit", "Ctrl+O", nullptr, true, "Ctrl+O focus=Edit"},
    {"AltShortcutRunsItsAction", "Memo", "Alt+X", nullptr, true, "Alt+X focus=Memo"},
    {"AShortcutNoActionHasIsLeftToTheControl", "Edit", "Ctrl+Q", nullptr, false, "focus=Edit"},
    {"ALetterAloneIsTypingNeverAShortcut", "Edit", "P", nullptr, false, "focus=Edit"},
    {"EnterPressesTheDefaultButtonInAPanel", "Edit", "Enter", nullptr, true, "OK focus=Edit"},
    {"EnterPressesTheFocusedButtonFirst", "Cancel", "Enter", nullptr, true, "Cancel focus=Cancel"},
    {"EnterPressesAFocusedButtonWithoutARole", "Plain", "Enter", nullptr, true, "Plain focus=Plain"},
    {"EnterInAMemoStartsALine", "Memo", "Enter", nullptr, false, "focus=Memo"},
    {"CtrlEnterIsLeftToTheControl", "Edit", "Ctrl+Enter", nullptr, false, "focus=Edit"},
    {"EnterPassesOverADisabledDefaultButton", "Edit", "Enter", [](KeyForm& f) { f.ok->SetEnabled(false); }, false,
     "focus=Edit"},
    {"EnterPassesOverAHiddenOne", "Edit", "Enter", [](KeyForm& f) { f.panel->SetVisible(false); }, false,
     "focus=Edit"},
    {"EscapePressesTheCancelButton", "Memo", "Escape", nullptr, true, "Cancel focus=Memo"},
    {"EscapeWithoutACancelButtonIsTakenAndClosesNothing", "Edit", "Escape",
     [](KeyForm& f) { f.cancel->Cancel = false; }, true, "focus=Edit"},
    {"ShiftEscapeIsEscape", "Edit", "Shift+Escape", nullptr, true, "Cancel focus=Edit"},
};

class KeyRouting : public DialogFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    TForm& form_ = app_->CreateForm<TForm>(u"Keys");
    KeyForm keys_{form_};

    std::string Outcome() const {
        std::string out;
        for (const std::string& ran : keys_.record) out += ran + ' ';
        out += "focus=" + ToUtf8(form_.ActiveControl() ? form_.ActiveControl()->Name() : u"none");
        if (app_->Terminated()) out += " closed";
        return out;
    }
};

TEST_P(KeyRouting, GoesWhereTheWindowSends) {
    const KeyCase& c = GetParam();
    form_.SetActiveControl(dynamic_cast<TWinControl*>(form_.FindComponent(FromUtf8(c.focused))));
    if (c.before) c.before(keys_);
    const TShortCut key = TextToShortCut(FromUtf8(c.key));
    ASSERT_TRUE(key) << c.key;
    EXPECT_EQ(form_.HandleKey(key), c.taken);
    EXPECT_EQ(Outcome(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRouting, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class FormKeys : public DialogFixture {};

// What escapes a handler a key runs goes to the exception hook, and the key counts as taken.
TEST_F(FormKeys, AHandlerThatFailsReachesTheHook) {
    TForm& form = app_->CreateForm<TForm>(u"Keys");
    TButton& ok = form.Make<TButton>(&form, u"OK");
    ok.Default = true;
    ok.OnClick = [] { throw Exception(u"refused"); };
    EXPECT_TRUE(form.HandleKey(TextToShortCut(u"Enter")));
    EXPECT_EQ(exceptions_, std::vector<UString>{u"refused"});
}

// A key the backend has no name for is the focused control's, whatever its modifiers.
TEST_F(FormKeys, AnUnnamedKeyGoesToTheControl) {
    TForm& form = app_->CreateForm<TForm>(u"Keys");
    EXPECT_FALSE(form.HandleKey({}));
    EXPECT_FALSE(form.HandleKey({0, true, false, false}));
}

}  // namespace
