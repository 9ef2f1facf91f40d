// Any bytes as a command script: the interpreter's reader takes every line apart without reading
// past it, no word it gives holds a quote or is longer than its line, and every line's text is
// its bytes in the OEM code page, one character a byte, the same bytes again when written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/oem_codepage.h"
#include "platform/posix/cmd/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No variable of this process's environment may change what a line holds.
    static const bool cleared = [] { return ::clearenv() == 0; }();
    if (!cleared) std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t read = 0;
    for (const auto& line : platform::cmd::ReadScript(bytes)) {
        std::size_t total = 0;
        for (const UString& word : line.words) {
            if (word.find(u'"') != UString::npos) std::abort();
            total += word.size();
        }
        if (total > line.text.size()) std::abort();
        // The line's bytes, without the line break that ended it.
        const std::string_view raw = bytes.substr(read, line.text.size());
        if (platform::ToOem(line.text) != raw) std::abort();
        read += raw.size();
        if (read < bytes.size() && bytes[read] == '\r' && read + 1 < bytes.size() && bytes[read + 1] == '\n') ++read;
        if (read < bytes.size()) ++read;  // the LF
    }
    return 0;
}
