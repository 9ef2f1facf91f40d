#include "base/stack_trace.h"

#include <windows.h>

#include <array>

namespace {

constexpr int kMaxFrames = 62;  // CaptureStackBackTrace takes fewer than 63 on older systems

}  // namespace

// Systems differ in whether the walk's first frame is the capturing function or its caller, so
// the walk starts at the caller's return address, wherever it shows up.
[[gnu::noinline]] StackTrace CaptureStackTrace(int skip) {
    std::array<void*, kMaxFrames> buffer{};
    const USHORT count = ::RtlCaptureStackBackTrace(0, kMaxFrames, buffer.data(), nullptr);
    void* const caller = __builtin_return_address(0);
    USHORT first = 1;
    for (USHORT i = 0; i < count && i < 4; ++i)
        if (buffer[i] == caller) first = i;
    StackTrace trace;
    for (USHORT i = static_cast<USHORT>(first + skip); i < count; ++i)
        trace.frames.push_back(reinterpret_cast<std::uintptr_t>(buffer[i]));
    return trace;
}
