#pragma once
// Shaped like ShellExecuteW. The caller never waits for what it starts and never learns whether
// it worked: the result only says the call was taken (> 32, as on Windows).
#include <cstdint>

#include "base/ustring.h"

namespace platform {

using WindowHandle = std::uintptr_t;

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

std::intptr_t ShellExecute(WindowHandle owner, UStringView verb, UStringView file,
                           UStringView parameters, UStringView directory, int showCommand);

}  // namespace platform
