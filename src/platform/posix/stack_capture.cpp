/*
 * Captures up to 64 return addresses of the calling thread, dropping this function's own frame and
 * skip more.
 */
#include "base/stack_trace.h"

#include <execinfo.h>

#include <array>

namespace {

constexpr int kMaxFrames = 64;

}  // namespace

StackTrace CaptureStackTrace(int skip) {
    std::array<void*, kMaxFrames> buffer{};
    const int count = backtrace(buffer.data(), kMaxFrames);
    StackTrace trace;
    for (int i = 1 + skip; i < count; ++i) trace.frames.push_back(reinterpret_cast<std::uintptr_t>(buffer[i]));
    return trace;
}
