#include "platform/stack_trace.h"

#include <windows.h>
#include <dbghelp.h>

#include <cstdlib>
#include <memory>
#include <map>
#include <mutex>

#include "base/type_name.h"
#include "platform/win32/coff_symbols.h"

namespace platform {

namespace {

// A __stdcall function's symbol ends with "@" and the bytes of its arguments, which no demangler
// reads.
std::string WithoutArgumentBytes(const char* name) {
    std::string text(name);
    const size_t at = text.rfind('@');
    if (at != std::string::npos && at + 1 < text.size() &&
        text.find_first_not_of("0123456789", at + 1) == std::string::npos)
        text.erase(at);
    return text;
}

std::string Demangle(const char* rawName) {
    if (!rawName || !*rawName) return {};
    const std::string name = WithoutArgumentBytes(rawName);
    if (const auto readable = Demangled(name.c_str())) return *readable;
    // The symbol handler may hand over a name without the leading underscore of a 32-bit symbol.
    if (name[0] != '_') {
        if (const auto again = Demangled(("_" + name).c_str())) return *again;
    }
    return name;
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

std::string Utf8(const std::wstring& text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

struct Module {
    std::uintptr_t base = 0;
    std::wstring path;
};

Module ModuleOf(std::uintptr_t address) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(address), &module))
        return {};
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    return {reinterpret_cast<std::uintptr_t>(module), std::wstring(path, length)};
}

// The module this code is linked into: the program's own file, which is linked statically.
std::uintptr_t OwnModuleBase() {
    static const std::uintptr_t base = ModuleOf(reinterpret_cast<std::uintptr_t>(&ModuleOf)).base;
    return base;
}

// A 32-bit symbol table puts an underscore before every name, C++'s "_Z..." included.
std::string CoffReadableName(const std::string& name) {
    return Demangle(name.size() > 1 && name[0] == '_' ? name.c_str() + 1 : name.c_str());
}

// Read once per module; the symbol mutex is held.
const win32::CoffFunctions& FunctionsOf(const Module& module) {
    static std::map<std::uintptr_t, std::unique_ptr<win32::CoffFunctions>> modules;
    auto& entry = modules[module.base];
    if (!entry) entry = std::make_unique<win32::CoffFunctions>(module.path, module.base);
    return *entry;
}

}  // namespace

// The symbol handler names what the program's debug information holds, or what it exports; a
// frame it cannot place shows its module and the offset in it. So does every frame outside the
// program's own file: what the system's libraries say of themselves (wine's, the source files it
// was built from, as if they lay in the current folder) is not the program's to report.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace) {
    const std::lock_guard lock(SymbolMutex());
    const bool symbols = SymbolsReady();
    std::vector<StackFrame> frames;
    for (const std::uintptr_t address : trace.frames) {
        StackFrame frame;
        frame.address = address;
        const Module module = ModuleOf(address - 1);
        const std::wstring file = module.path.substr(module.path.find_last_of(L"\\/") + 1);
        frame.module = Utf8(file);
        frame.offset = module.base ? address - module.base : 0;
        if (!module.base || module.base != OwnModuleBase()) {
            frames.push_back(std::move(frame));
            continue;
        }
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
        } else if (const auto* function = module.base ? FunctionsOf(module).Find(address - 1) : nullptr) {
            // Without debug information the symbol handler knows only what a module exports; the
            // program file's own symbol table names the rest, as long as it is not stripped.
            frame.function = CoffReadableName(function->name);
            frame.offset = address - function->start;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace platform
