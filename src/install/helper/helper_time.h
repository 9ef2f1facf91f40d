#pragma once
// When the install helper's time (install/time_limits.h) runs out.
#include <chrono>

#include "install/time_limits.h"

using HelperDeadline = std::chrono::steady_clock::time_point;

// Now plus the time limit. A test build takes another limit, in seconds, from
// VORL_INSTALL_TIME_LIMIT; a build for users reads nothing from its environment.
HelperDeadline HelperDeadlineFromNow();
