#pragma once
// The call stack of the running thread as return addresses: taken cheaply where an exception is
// raised, turned into readable frames by the platform layer only when someone wants to read them
// (platform/stack_trace.h).
#include <cstdint>
#include <vector>

// Return addresses, innermost first.
struct StackTrace {
    std::vector<std::uintptr_t> frames;
};

// The frames of the caller and its callers; skip drops that many innermost ones besides the
// capture itself. Walking the stack is the one service of the operating system the base layer
// needs: each system defines this (platform/<system>/stack_capture.cpp), linked in below the base
// layer, as the widget sets define the native one.
StackTrace CaptureStackTrace(int skip = 0);
