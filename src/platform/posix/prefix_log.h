#pragma once
#include <string>

namespace platform {

// Appends one line to a log file in the prefix with a single write, so that lines of processes
// writing at the same time never mix. A log that cannot be written is skipped: the logs only
// tell whoever watches what the stand-ins did.
void AppendPrefixLog(const char* fileName, const std::string& line);

}  // namespace platform
