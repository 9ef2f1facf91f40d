// The real-window tests run on an X display of their own; listing them needs none.
#include <optional>

#include <gtest/gtest.h>

#include "ui/fltk/xvfb_session.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<vorl_test::XvfbSession> display;
    if (!GTEST_FLAG_GET(list_tests)) display.emplace();
    return RUN_ALL_TESTS();
}
