// The program's entry started as a user starts it, without a display.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class Entry : public PrefixTest {};

// No display set, or one that is not there: the program's own words, and a status that says so.
TEST_F(Entry, WithoutADisplayItSaysWhatIsMissingAndHowToRunIt) {
    struct Case { std::optional<std::string> display; std::string first; };
    const Case cases[] = {
        {std::nullopt, "updater: No display is set: DISPLAY is empty.\n"},
        {":64999", "updater: Cannot open the display \":64999\".\n"},
    };
    for (const Case& c : cases) {
        const ChangedVariable display("DISPLAY", c.display);
        // Standard output and error in one file, in the order they came.
        ProgramOptions options;
        options.log = prefix_.path() / "output.log";
        fs::remove(options.log);
        const ProgramRun run = RunProgram(VORL_UPDATER_PATH, {}, prefix_.path(), options);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.first);
        EXPECT_NE(run.out.find("xvfb-run"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--headless --script FILE"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Can't open display"), std::string::npos) << run.out;
    }
}

}  // namespace
