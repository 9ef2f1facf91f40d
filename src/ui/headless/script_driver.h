#pragma once
// The scripted user: reads lines ("click NAME", "invoke NAME", "key SHORTCUT", "type NAME TEXT",
// "answer BUTTON", "mouse [NAME]", "dump") and acts on the windows as a person would, printing
// what a person would see of modal windows. A dump lists the controls, then "color NAME N" for
// each font colour other than the default (0x00BBGGRR, in decimal) and "cursor C" for the
// application's cursor.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/headless/headless_widget_set.h"

namespace ui {

class TControl;
class TComponent;

class ScriptDriver : public ScriptedUser {
public:
    ScriptDriver(std::istream& script, std::ostream& out) : script_(script), out_(out) {}

    void RunMainLoop(TApplication& application) override;
    void RunModal(TForm& form) override;
    bool FileDialog(TFileDialog& dialog) override;

    // 0 when every line was carried out, 2 when one could not be.
    int ExitCode() const { return failed_ ? 2 : 0; }

private:
    // Runs lines against the window until it has a result (when until is given) or the script
    // ends or fails.
    void RunLines(TForm& form, const TForm* until);
    void RunLine(TForm& form, const std::string& line);
    void Click(TForm& form, const UString& name);
    void Invoke(TForm& form, const UString& name);
    void Key(TForm& form, const UString& shortCut);
    void Type(TForm& form, const UString& rest);
    void Mouse(TForm& form, const UString& name);
    void Dump(const TForm& form);
    void DumpMain(const TForm& form);
    void DumpLooks(const std::vector<std::pair<std::string, const TControl*>>& controls);
    void AnnounceModal(const TForm& form);
    bool AnswerModal(TForm& form, const UString& answer);
    void Fail(const std::string& why);

    std::istream& script_;
    std::ostream& out_;
    std::optional<UString> answer_;
    bool failed_ = false;
};

}  // namespace ui
