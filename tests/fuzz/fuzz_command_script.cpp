// Any bytes as a command script: the interpreter's reader takes every line apart without reading
// past it, and no word it gives holds a quote or is longer than its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/posix/cmd/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No variable of this process's environment may change what a line holds.
    static const bool cleared = [] { return ::clearenv() == 0; }();
    if (!cleared) std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& line : platform::cmd::ReadScript(bytes)) {
        std::size_t total = 0;
        for (const UString& word : line.words) {
            if (word.find(u'"') != UString::npos) std::abort();
            total += word.size();
        }
        if (total > line.text.size()) std::abort();
    }
    return 0;
}
