#include "platform/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr int kMaxFrames = 64;

std::string Demangle(const char* name) {
    if (!name) return {};
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string BaseName(const char* path) {
    if (!path) return {};
    const std::string full(path);
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

StackTrace CaptureStackTrace(int skip) {
    std::array<void*, kMaxFrames> buffer{};
    const int count = backtrace(buffer.data(), kMaxFrames);
    StackTrace trace;
    for (int i = 1 + skip; i < count; ++i) trace.frames.push_back(reinterpret_cast<std::uintptr_t>(buffer[i]));
    return trace;
}

// The dynamic symbol table names what the program exports (it is linked to export its own
// functions); a local function shows as its module and offset.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace) {
    std::vector<StackFrame> frames;
    for (const std::uintptr_t address : trace.frames) {
        StackFrame frame;
        frame.address = address;
        Dl_info info{};
        // A return address points past the call; one byte back is inside the calling function.
        if (dladdr(reinterpret_cast<void*>(address - 1), &info) != 0) {
            frame.module = BaseName(info.dli_fname);
            if (info.dli_sname) {
                frame.function = Demangle(info.dli_sname);
                frame.offset = address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
            } else {
                frame.offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::string ReadableTypeName(const char* mangled) { return Demangle(mangled); }

}  // namespace platform
