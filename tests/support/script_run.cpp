/*
 * Runs one driver script through the program's own start-up on the headless backend, keeps what
 * the driver printed, and reads the last dump of that output back for tests. RunUpdaterScript
 * first refuses to run when crash mail could leave the machine. It then resets the crash
 * reporter's options and gives the headless widgets a ScriptDriver that reads the script. The
 * prepare hook, Run and the inspect hook follow in that order. Controls, Field and Log each parse
 * only the slice that LastDump cuts out of the output.
 */
#include "support/script_run.h"

#include <sstream>
#include <vector>

#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "crashreport/crash_options.h"
#include "support/mail_sink.h"
#include "ui/application.h"
#include "ui/headless/headless_widget_set.h"
#include "ui/headless/script_driver.h"

ScriptRun RunUpdaterScript(const std::string& script, const ScriptHooks& hooks) {
    LayOutLoopbackMail();
    // A crash report must never leave this machine.
    if (const std::string host = SmtpHostOffThisMachine(); !host.empty())
        return {"refused: the prefix mails crash reports to " + host + ", which is not loopback\n", 2};
    // Each run is a program of its own, starting with the reporter's compiled-in options.
    CurrentCrashReportOptions() = TCrashReportModuleOptions();
    std::istringstream in(script);
    std::ostringstream out;
    ui::ScriptDriver driver(in, out);
    auto widgets = std::make_unique<ui::HeadlessWidgetSet>();
    widgets->SetUser(&driver);
    {
        // The application lives only inside this block, so it and the form are gone before the
        // output is read, while inspect still sees the form after Run.
        ui::TApplication application(std::move(widgets));
        TSDIAppForm& form = SetUpProgram(application);
        if (hooks.prepare) hooks.prepare(form);
        application.Run();
        if (hooks.inspect) hooks.inspect(form);
    }
    return {out.str(), driver.ExitCode()};
}

namespace {

std::vector<std::string> LastDump(const std::string& output) {
    std::vector<std::string> lines, dump;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A dump ends with its clipboard line; take the lines back to the one before it.
    size_t end = lines.size();
    while (end > 0 && lines[end - 1].rfind("clipboard ", 0) != 0) --end;
    // begin starts at the clipboard line and walks back to just after the previous clipboard or
    // modal line. For modal, control, log, clipboard it returns control, log, clipboard. With no
    // clipboard line both stay 0 and the dump is empty.
    size_t begin = end > 0 ? end - 1 : 0;
    while (begin > 0 && lines[begin - 1].rfind("clipboard ", 0) != 0 && lines[begin - 1].rfind("modal", 0) != 0)
        --begin;
    return {lines.begin() + begin, lines.begin() + end};
}

}  // namespace

std::map<std::string, std::string> ScriptRun::Controls() const {
    std::map<std::string, std::string> controls;
    for (const std::string& line : LastDump(output)) {
        if (line.rfind("control ", 0) != 0) continue;
        // The name runs from just after "control " to the next space and the rest is the value, so
        // "control Ok visible=1 enabled=0" maps Ok to "visible=1 enabled=0". A later line of the
        // same name overwrites an earlier one.
        const size_t space = line.find(' ', 8);
        controls[line.substr(8, space - 8)] = line.substr(space + 1);
    }
    return controls;
}

std::string ScriptRun::Field(const std::string& control, const std::string& field) const {
    const auto controls = Controls();
    const auto found = controls.find(control);
    if (found == controls.end()) return "<no " + control + ">";
    const std::string& line = found->second;
    const size_t at = line.find(field + "=");
    if (at == std::string::npos) return "<no field " + field + ">";
    const size_t start = at + field.size() + 1;
    // Text may hold spaces, so it runs to the end of the line. Other fields end at the next space,
    // so enabled in "visible=1 enabled=0" gives "0".
    if (field == "text") return line.substr(start);
    return line.substr(start, line.find(' ', start) - start);
}

std::vector<std::string> ScriptRun::Log() const {
    std::vector<std::string> log;
    for (const std::string& line : LastDump(output))
        if (line.rfind("log ", 0) == 0) log.push_back(line.substr(4));
    return log;
}

// inspect is nullptr, so RunUpdaterScript skips it.
ScriptHooks WithoutProxy() {
    return {[](TSDIAppForm& form) {
                form.NetHTTP1.ProxyParams.ProxyServer.clear();
                form.NetHTTP1.ProxyParams.ProxyPort = 0;
            },
            nullptr};
}
