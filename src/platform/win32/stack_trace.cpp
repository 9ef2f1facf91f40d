#include "platform/stack_trace.h"

#include <windows.h>
#include <dbghelp.h>

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr int kMaxFrames = 62;  // CaptureStackBackTrace takes fewer than 63 on older systems

std::string Demangle(const char* name) {
    if (!name || !*name) return {};
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    if (status == 0 && readable) return readable.get();
    // The symbol handler may hand over a name without the leading underscore of a 32-bit symbol.
    if (name[0] != '_') {
        const std::string withUnderscore = std::string("_") + name;
        const std::unique_ptr<char, decltype(&std::free)> again(
            abi::__cxa_demangle(withUnderscore.c_str(), nullptr, nullptr, &status), &std::free);
        if (status == 0 && again) return again.get();
    }
    return name;
}

std::string BaseName(const char* path) {
    const std::string full(path);
    const size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The symbol handler is not safe for two threads at once, and is set up once per process.
std::mutex& SymbolMutex() {
    static std::mutex mutex;
    return mutex;
}

bool SymbolsReady() {
    static const bool ready = [] {
        ::SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES);
        return ::SymInitialize(::GetCurrentProcess(), nullptr, TRUE) != FALSE;
    }();
    return ready;
}

std::string ModuleOf(std::uintptr_t address, std::uintptr_t& base) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(address), &module))
        return {};
    base = reinterpret_cast<std::uintptr_t>(module);
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    return length ? BaseName(path) : std::string();
}

}  // namespace

StackTrace CaptureStackTrace(int skip) {
    std::array<void*, kMaxFrames> buffer{};
    const USHORT count = ::RtlCaptureStackBackTrace(static_cast<DWORD>(1 + skip), kMaxFrames, buffer.data(), nullptr);
    StackTrace trace;
    for (USHORT i = 0; i < count; ++i) trace.frames.push_back(reinterpret_cast<std::uintptr_t>(buffer[i]));
    return trace;
}

// The symbol handler names what the modules export or their debug information holds; a frame it
// cannot place shows its module and the offset in it.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace) {
    const std::lock_guard lock(SymbolMutex());
    const bool symbols = SymbolsReady();
    std::vector<StackFrame> frames;
    for (const std::uintptr_t address : trace.frames) {
        StackFrame frame;
        frame.address = address;
        std::uintptr_t base = 0;
        frame.module = ModuleOf(address - 1, base);
        frame.offset = base ? address - base : 0;
        alignas(SYMBOL_INFO) char storage[sizeof(SYMBOL_INFO) + MAX_SYM_NAME] = {};
        auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage);
        symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        symbol->MaxNameLen = MAX_SYM_NAME;
        DWORD64 displacement = 0;
        // A return address points past the call; one byte back is inside the calling function.
        if (symbols && ::SymFromAddr(::GetCurrentProcess(), address - 1, &displacement, symbol)) {
            frame.function = Demangle(symbol->Name);
            frame.offset = static_cast<std::uintptr_t>(displacement) + 1;
            IMAGEHLP_LINE64 line{};
            line.SizeOfStruct = sizeof line;
            DWORD column = 0;
            if (::SymGetLineFromAddr64(::GetCurrentProcess(), address - 1, &column, &line) && line.FileName)
                frame.sourceLine = std::string(line.FileName) + ":" + std::to_string(line.LineNumber);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::string ReadableTypeName(const char* mangled) { return Demangle(mangled); }

}  // namespace platform
