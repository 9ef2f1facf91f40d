#pragma once
// Runs the program's start-up and a driver script in this process, on the headless backend, as
// "updater --headless --script" does.
#include <functional>
#include <map>
#include <vector>
#include <string>

struct ScriptRun {
    std::string output;  // everything the driver printed
    int exitCode = 0;

    // The "control NAME ..." line of a dump, by name; the last dump wins.
    std::map<std::string, std::string> Controls() const;
    // The value of one field ("visible", "enabled", "bold", "bounds", "text") of a control.
    std::string Field(const std::string& control, const std::string& field) const;
    // The activity log of the last dump.
    std::vector<std::string> Log() const;
};

class TSDIAppForm;

// prepare runs once the main window exists, before the script; inspect after the script, before
// the window goes.
struct ScriptHooks {
    std::function<void(TSDIAppForm&)> prepare;
    std::function<void(TSDIAppForm&)> inspect;
};

ScriptRun RunUpdaterScript(const std::string& script, const ScriptHooks& hooks = {});

// Hooks that take the proxy out of the client before the script, as start-up does on the
// publisher's workstation: a test on Windows cannot give the machine the name that tells it.
ScriptHooks WithoutProxy();
