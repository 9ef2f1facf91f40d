#include "platform/posix/prefix_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/posix/unique_fd.h"

namespace platform {

void AppendPrefixLog(const char* fileName, const std::string& line) {
    const std::string text = line + '\n';
    UniqueFd log(::open((Prefix() / fileName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (log && ::write(log.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        // skipped, see above
    }
}

}  // namespace platform
