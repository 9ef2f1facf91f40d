#pragma once
// The call stack of the running thread: taken cheaply where an exception is raised, turned into
// readable frames only when someone wants to read them. Below the base layer, so the base
// exception class can take one; it uses nothing but the C++ library.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Return addresses, innermost first.
struct StackTrace {
    std::vector<std::uintptr_t> frames;
};

// The frames of the caller and its callers; skip drops that many innermost ones besides the
// capture itself.
StackTrace CaptureStackTrace(int skip = 0);

struct StackFrame {
    std::uintptr_t address = 0;
    std::string module;    // the file of the program or library, without its folder
    std::string function;  // readable (demangled) when the symbol is known, else empty
    std::uintptr_t offset = 0;  // from the function's start, or from the module's when no function
    std::string sourceLine;     // "file:line" when debug information gives it, else empty
};

// UTF-8 texts; never raises, an address it cannot place keeps empty names.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace);

// The readable name of a type as the compiler records it (typeid(...).name()).
std::string ReadableTypeName(const char* mangled);

}  // namespace platform
