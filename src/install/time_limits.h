#pragma once
// How long each side gives the install helper. The window's wait begins before the elevation
// prompt, which the user may take a while to answer; the helper's own time begins once it runs and
// is shorter, so that a helper that is stuck ends, and says so, while the window still waits.
#include <chrono>

inline constexpr std::chrono::milliseconds kHelperWaitLimit = std::chrono::minutes(5);
inline constexpr std::chrono::seconds kHelperTimeLimit = std::chrono::minutes(4);
static_assert(kHelperTimeLimit < kHelperWaitLimit);
