#pragma once
// Random names for files and folders that must not meet another's.
#include <string>

namespace platform {

// Eight lowercase hexadecimal digits, drawn afresh at every call; safe from any thread.
std::string RandomTag();

}  // namespace platform
