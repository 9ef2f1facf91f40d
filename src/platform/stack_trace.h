#pragma once
// Readable frames for a call stack the base layer took (base/stack_trace.h).
#include <cstdint>
#include <string>
#include <vector>

#include "base/stack_trace.h"

namespace platform {

struct StackFrame {
    std::uintptr_t address = 0;
    std::string module;    // the file of the program or library, without its folder
    std::string function;  // readable (demangled) when the symbol is known, else empty
    std::uintptr_t offset = 0;  // from the function's start, or from the module's when no function
    std::string sourceLine;     // "file:line" when debug information gives it, else empty
};

// UTF-8 texts; never raises, an address it cannot place keeps empty names.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace);

}  // namespace platform
