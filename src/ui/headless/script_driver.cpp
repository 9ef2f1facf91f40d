/*
 * Drives a headless window from a text script, one command per line. Each verb acts on the given
 * form. The main loop and each modal loop read from the same stream until their window is done.
 * The first problem is written as an error line and stops all further reading. Dump, AnnounceModal
 * and FileDialog write what a person would see as lines in a fixed format. An answer line is kept
 * for the next modal window or file dialog.
 */
#include "ui/headless/script_driver.h"

#include <algorithm>
#include <utility>

#include "base/strutils.h"
#include "base/text_lines.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/menus.h"
#include "ui/role_button.h"
#include "ui/stdctrls.h"

namespace ui {

namespace {

// Only buttons the form owns directly and that are showing are included, ordered left to right as
// on screen; equal lefts keep owner order.
std::vector<TButton*> VisibleButtons(const TForm& form) {
    std::vector<TButton*> buttons;
    for (const auto& component : form.Components())
        if (auto* button = dynamic_cast<TButton*>(component.get()); button && button->Showing()) buttons.push_back(button);
    std::stable_sort(buttons.begin(), buttons.end(), [](const TButton* a, const TButton* b) {
        return a->BoundsRect().Left < b->BoundsRect().Left;
    });
    return buttons;
}

// Flags are written as 0 or 1, bounds as left,top,width,height, and the escaped text comes last,
// e.g. control OK visible=1 enabled=1 bold=0 bounds=10,20,75,25 text=OK.
std::string ControlLine(const std::string& name, const TControl& c) {
    const TRect& b = c.BoundsRect();
    return "control " + name + " visible=" + (c.Visible() ? "1" : "0") + " enabled=" + (c.Enabled() ? "1" : "0") +
           " bold=" + (c.Font().Bold ? "1" : "0") + " bounds=" + std::to_string(b.Left) + "," +
           std::to_string(b.Top) + "," + std::to_string(b.Width) + "," + std::to_string(b.Height) +
           " text=" + EscapeForLine(c.Text());
}

std::string MenuLine(const TMenuItem& item) {
    // Menu items share the control line format. Only visibility and caption are real; enabled,
    // bold and bounds are fixed values.
    return "control " + ToUtf8(item.Name()) + " visible=" + (item.Visible() ? "1" : "0") +
           " enabled=1 bold=0 bounds=0,0,0,0 text=" + EscapeForLine(item.Caption());
}

}  // namespace

void ScriptDriver::Fail(const std::string& why) {
    // Only the first failure is written; later ones just keep failed_ set.
    if (!failed_) out_ << "error: " << why << '\n';
    failed_ = true;
}

void ScriptDriver::RunMainLoop(TApplication& application) {
    // Without a main form, no line of the script is read.
    if (TForm* main = application.MainForm()) RunLines(*main, nullptr);
}

void ScriptDriver::RunLines(TForm& form, const TForm* until) {
    std::string line;
    // until serves only as a flag: when it is set, a result on the form ends the run, and
    // otherwise the application being terminated ends it.
    const auto done = [&] { return until ? form.ModalResult() != mrNone : Application().Terminated(); };
    // Reading stops at the first failure or at the script's end. The stream position carries over,
    // so a modal run reads the lines after the one that opened it, and the main run then goes on
    // after those.
    while (!failed_ && !done() && std::getline(script_, line)) {
        // A trailing carriage return is dropped so scripts with CRLF line ends work; blank lines
        // and lines starting with # are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        RunLine(form, line);
    }
}

void ScriptDriver::RunLine(TForm& form, const std::string& line) {
    // The verb is everything before the first blank, and the rest is read as UTF-8. A verb alone,
    // as dump, leaves the rest empty.
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const UString rest = blank == std::string::npos ? UString() : FromUtf8(line.substr(blank + 1));
    // answer only stores the reply for the next modal window or file dialog; nothing checks it
    // here.
    if (verb == "click") Click(form, rest);
    else if (verb == "invoke") Invoke(form, rest);
    else if (verb == "key") Key(form, rest);
    else if (verb == "type") Type(form, rest);
    else if (verb == "answer") answer_ = rest;
    else if (verb == "mouse") Mouse(form, rest);
    else if (verb == "dump") Dump(form);
    else Fail("unknown line: " + line);
}

// Buttons, menu items, and any other control that answers a click: pictures, static texts.
void ScriptDriver::Click(TForm& form, const UString& name) {
    TComponent* target = form.FindComponent(name);
    // A control counts as clickable when it has an OnClick handler or is a button. A hidden or
    // disabled one fails the script instead of being clicked.
    if (auto* control = dynamic_cast<TControl*>(target); control && (control->OnClick || dynamic_cast<TButton*>(control))) {
        if (!control->Showing()) return Fail("click " + ToUtf8(name) + ": hidden");
        if (!control->Enabled()) return Fail("click " + ToUtf8(name) + ": disabled");
        return control->Click();
    }
    if (auto* item = dynamic_cast<TMenuItem*>(target)) {
        // Menu items are checked for showing, not for being enabled.
        if (!item->Showing()) return Fail("click " + ToUtf8(name) + ": hidden");
        return item->Click();
    }
    Fail("click " + ToUtf8(name) + ": no such button or menu item");
}

// Actions belong to their action list, not to the form: the name is looked for among everything
// the form owns, at any depth.
static TComponent* FindOwned(const TComponent& owner, UStringView name) {
    // The form's own components are searched first, then each component's components depth first;
    // the first match wins.
    if (TComponent* found = owner.FindComponent(name)) return found;
    for (const auto& component : owner.Components())
        if (TComponent* found = FindOwned(*component, name)) return found;
    return nullptr;
}

void ScriptDriver::Invoke(TForm& form, const UString& name) {
    TComponent* target = FindOwned(form, name);
    if (auto* button = dynamic_cast<TButton*>(target)) {
        // Unlike click, invoke ignores visibility and enabled state. A button's OnClick runs
        // through Dispatch without Click, and a button without a handler does nothing.
        if (button->OnClick) Dispatch(button->OnClick);
    } else if (auto* item = dynamic_cast<TMenuItem*>(target)) {
        item->Click();
    } else if (auto* action = dynamic_cast<TAction*>(target)) {
        action->Execute();
    } else {
        Fail("invoke " + ToUtf8(name) + ": no such button, menu item or action");
    }
}

// The key goes where it goes on a real window. Only here, Escape on a modal window without a
// cancel button closes it as its close box would, so that a script can put any box away.
void ScriptDriver::Key(TForm& form, const UString& text) {
    const TShortCut key = TextToShortCut(text);
    // Text that TextToShortCut cannot read gives an empty shortcut and fails the script.
    if (!key) return Fail("key " + ToUtf8(text) + ": not a shortcut");
    if (key.Key == KeyEscape && form.Modal() && !RoleButton(form, false)) return form.Close();
    // Whether the window took the key is ignored; a key the window leaves reaches no control here.
    form.HandleKey(key);
}

void ScriptDriver::Type(TForm& form, const UString& rest) {
    // The edit's name ends at the first blank and everything after it, blanks included, is the
    // text. A name alone types an empty text.
    const size_t blank = rest.find(u' ');
    const UString name = rest.substr(0, blank);
    const UString text = blank == UString::npos ? UString() : rest.substr(blank + 1);
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent(name));
    if (!edit) return Fail("type " + ToUtf8(name) + ": no such edit box");
    if (!edit->Showing() || !edit->Enabled()) return Fail("type " + ToUtf8(name) + ": hidden or disabled");
    // The edit is focused before the text goes in, as a person would click into it.
    edit->SetFocus();
    edit->TypeText(text);
}

// The mouse over a control shows its hint and tells the control; over the background, the form.
void ScriptDriver::Mouse(TForm& form, const UString& name) {
    // An empty name means the background.
    if (name.empty()) return form.MouseOver(nullptr);
    TComponent* target = form.FindComponent(name);
    if (auto* control = dynamic_cast<TControl*>(target)) return form.MouseOver(control);
    // For a menu item only the hint is set, and directly, not through Dispatch as MouseOver does.
    if (auto* item = dynamic_cast<TMenuItem*>(target)) return Application().SetHint(item->Hint());
    Fail("mouse " + ToUtf8(name) + ": no such control");
}

void ScriptDriver::Dump(const TForm& form) {
    // The main form gets its own, fuller dump.
    if (&form == Application().MainForm()) return DumpMain(form);
    std::vector<std::pair<std::string, const TControl*>> named;
    for (const auto& component : form.Components()) {
        const auto* control = dynamic_cast<const TControl*>(component.get());
        if (!control) continue;
        // An unnamed control is named by its position among the controls so far: the third
        // control, if unnamed, is #2.
        const std::string index = "#" + std::to_string(named.size());
        named.emplace_back(control->Name().empty() ? index : ToUtf8(control->Name()), control);
        out_ << ControlLine(named.back().first, *control) << '\n';
    }
    DumpLooks(named);
}

// The lines that follow the control lines: font colours other than the default, then the
// application's cursor.
void ScriptDriver::DumpLooks(const std::vector<std::pair<std::string, const TControl*>>& controls) {
    for (const auto& [name, control] : controls)
        if (control->Font().Color != clWindowText) out_ << "color " << name << ' ' << control->Font().Color << '\n';
    out_ << "cursor " << ToUtf8(CursorToText(Application().Cursor())) << '\n';
}

void ScriptDriver::DumpMain(const TForm& form) {
    std::vector<std::pair<std::string, const TControl*>> named;
    for (const auto& component : form.Components()) {
        // The main form lists only named components. Menu items use the control format but get no
        // colour lines.
        if (component->Name().empty()) continue;
        if (const auto* control = dynamic_cast<const TControl*>(component.get())) {
            named.emplace_back(ToUtf8(control->Name()), control);
            out_ << ControlLine(named.back().first, *control) << '\n';
        } else if (const auto* item = dynamic_cast<const TMenuItem*>(component.get())) {
            out_ << MenuLine(*item) << '\n';
        }
    }
    DumpLooks(named);
    // After the looks come every memo's lines as log lines, then every progress bar's position,
    // each group in component order, and then the clipboard.
    for (const auto& component : form.Components()) {
        if (const auto* memo = dynamic_cast<const TMemo*>(component.get()))
            for (const UString& line : memo->Lines()) out_ << "log " << EscapeForLine(line) << '\n';
    }
    for (const auto& component : form.Components()) {
        if (const auto* bar = dynamic_cast<const TProgressBar*>(component.get()))
            out_ << "progress " << bar->Position() << '\n';
    }
    out_ << "clipboard " << EscapeForLine(Application().Widgets().ClipboardText()) << '\n';
}

void ScriptDriver::AnnounceModal(const TForm& form) {
    // Written before the script acts on the modal window: its caption, each showing label's text
    // line by line, then the visible buttons left to right.
    out_ << "modal " << EscapeForLine(form.Text()) << '\n';
    for (const auto& component : form.Components()) {
        if (const auto* label = dynamic_cast<const TLabel*>(component.get()); label && label->Showing())
            for (const UString& line : SplitLines(label->Text())) out_ << "modal-text " << EscapeForLine(line) << '\n';
    }
    for (const TButton* button : VisibleButtons(form))
        out_ << "modal-button " << EscapeForLine(button->Text()) << '\n';
}

bool ScriptDriver::AnswerModal(TForm& form, const UString& answer) {
    if (answer == u"close") {
        // close stands for the close box and goes through Close, so OnCloseQuery is asked.
        form.Close();
        return true;
    }
    for (TButton* button : VisibleButtons(form)) {
        // Caption and answer both pass through StripHotKey before the comparison; the first
        // matching button from the left is clicked.
        if (StripHotKey(button->Text()) == StripHotKey(answer)) {
            button->Click();
            return true;
        }
    }
    Fail("answer " + ToUtf8(answer) + ": no such button");
    return false;
}

void ScriptDriver::RunModal(TForm& form) {
    AnnounceModal(form);
    if (answer_) {
        // The stored answer is taken and cleared before use, so it answers only this window. A
        // modal window opened by the click needs an answer line of its own.
        const UString answer = *std::exchange(answer_, std::nullopt);
        AnswerModal(form, answer);
    }
    // The script then goes on line by line against this form until it has a result.
    RunLines(form, &form);
    if (form.ModalResult() == mrNone) form.Close();  // the script ended or failed: the close box
}

bool ScriptDriver::FileDialog(TFileDialog& dialog) {
    const bool open = dialog.DialogKind() == TFileDialog::Kind::Open;
    const UString accept = open ? u"Open" : u"Save";
    // A file dialog is announced like a modal window: its title, or Open or Save As by kind, its
    // filter as text, and the accept and Cancel buttons.
    out_ << "modal " << EscapeForLine(!dialog.Title.empty() ? dialog.Title : open ? u"Open" : u"Save As") << '\n';
    out_ << "modal-text " << EscapeForLine(dialog.Filter) << '\n';
    out_ << "modal-button " << ToUtf8(accept) << "\nmodal-button Cancel\n";
    // Without a stored answer the dialog is closed by its close box, which counts as cancelling;
    // an answer is used once.
    const UString answer = answer_.value_or(u"close");
    answer_.reset();
    // Any other answer fails the script, and the dialog returns false as if cancelled.
    if (answer != accept && answer != u"Cancel" && answer != u"close") Fail("answer " + ToUtf8(answer) + ": no such button");
    return answer == accept;
}

}  // namespace ui
