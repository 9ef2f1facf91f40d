// The program's entry started as a user starts it, without a display.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

namespace {

struct Outcome {
    std::string output;
    int status = -1;
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

class Entry : public PrefixTest {};

// No display set, or one that is not there: the program's own words, and a status that says so.
TEST_F(Entry, WithoutADisplayItSaysWhatIsMissingAndHowToRunIt) {
    struct Case { std::string display; std::string first; };
    const Case cases[] = {
        {"env -u DISPLAY", "updater: No display is set: DISPLAY is empty.\n"},
        {"env DISPLAY=:64999", "updater: Cannot open the display \":64999\".\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunCommand(c.display + " '" VORL_UPDATER_PATH "'");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1), c.first);
        EXPECT_NE(run.output.find("xvfb-run"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("--headless --script FILE"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Can't open display"), std::string::npos) << run.output;
    }
}

}  // namespace
