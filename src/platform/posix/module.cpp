#include "platform/module.h"

#include <filesystem>
#include <system_error>

namespace platform {

UString ModuleFileName() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? UString() : FromUtf8(self.string());
}

}  // namespace platform
