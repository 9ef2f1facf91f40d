// A call stack that passes through the system's libraries, made readable: the program's own frames
// are named, the libraries' frames show their module and the offset in it and nothing the library
// says of itself (wine's libraries name the source files they were built from).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/stack_trace.h"
#include "platform/stack_trace.h"

#include "platform/win32/windows_api.h"

namespace stack_trace_test {

// The window procedure's signature is fixed by Windows, so the trace it takes comes back through
// this global, read after SendMessageW returns.
StackTrace g_captured;

// A __stdcall function: its symbol carries the bytes of its arguments after an "@".
[[gnu::noinline]] LRESULT CALLBACK CapturingWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any other message, including those CreateWindowExW sends while it creates the window, takes
    // the default handling.
    if (message != WM_USER) return ::DefWindowProcW(window, message, wParam, lParam);
    g_captured = CaptureStackTrace();
    // Returning 1 tells CaptureInsideAWindowProcedure that the capture ran.
    return 1;
}

// The window procedure is called by user32, which SendMessageW enters.
[[gnu::noinline]] bool CaptureInsideAWindowProcedure() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CapturingWindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"vorl stack trace test";
    ::RegisterClassW(&windowClass);
    // HWND_MESSAGE makes a message-only window, so nothing is shown; a failed class registration
    // shows up here as a null window.
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr);
    if (!window) return false;
    const LRESULT result = ::SendMessageW(window, WM_USER, 0, 0);
    ::DestroyWindow(window);
    ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    return result == 1;
}

}  // namespace stack_trace_test

namespace {

std::string ProgramFileName() {
    wchar_t path[MAX_PATH] = {};
    // The length GetModuleFileNameW returns bounds the string.
    const std::wstring full(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    const std::wstring name = full.substr(full.find_last_of(L"\\/") + 1);
    // Each wide character is cut to a char, which keeps an ASCII file name as it is.
    return std::string(name.begin(), name.end());
}

std::string Listed(const std::vector<platform::StackFrame>& frames) {
    std::string text;
    for (const platform::StackFrame& frame : frames)
        text += "  " + frame.module + " | " + frame.function + " | " + std::to_string(frame.offset) + " | " +
                frame.sourceLine + "\n";
    return text;
}

// Returns frames.size() when no frame matches, which the callers' ASSERT_LT turns into a failure;
// from lets a search begin after an earlier match.
size_t FirstNaming(const std::vector<platform::StackFrame>& frames, const std::string& name, size_t from = 0) {
    for (size_t i = from; i < frames.size(); ++i)
        if (frames[i].function.find(name) != std::string::npos) return i;
    return frames.size();
}

}  // namespace

TEST(StackTrace, FramesOutsideTheProgramShowTheirModuleAndOffsetOnly) {
    ASSERT_TRUE(stack_trace_test::CaptureInsideAWindowProcedure());
    const std::vector<platform::StackFrame> frames = platform::SymbolizeStackTrace(stack_trace_test::g_captured);
    const size_t procedure = FirstNaming(frames, "stack_trace_test::CapturingWindowProcedure");
    ASSERT_LT(procedure, frames.size()) << Listed(frames);
    // The parameter types are those of a 32-bit build, where WPARAM is unsigned int and LPARAM is
    // long.
    EXPECT_EQ(frames[procedure].function,
              "stack_trace_test::CapturingWindowProcedure(HWND__*, unsigned int, unsigned int, long)")
        << "demangled, without the bytes of its arguments";
    // The search starts past the procedure's frame, since its caller lies further out on the
    // stack.
    const size_t caller = FirstNaming(frames, "stack_trace_test::CaptureInsideAWindowProcedure", procedure + 1);
    ASSERT_LT(caller, frames.size()) << "the program's frames after the system's keep their names:\n" << Listed(frames);
    ASSERT_GT(caller, procedure + 1) << "user32 called the window procedure:\n" << Listed(frames);

    bool user32 = false;
    // Every frame between the two program frames must come from a system module and carry no name
    // or source line.
    for (size_t i = procedure + 1; i < caller; ++i) {
        const platform::StackFrame& frame = frames[i];
        EXPECT_NE(frame.module, ProgramFileName()) << Listed(frames);
        EXPECT_EQ(frame.function, "") << "frame " << i << ":\n" << Listed(frames);
        EXPECT_EQ(frame.sourceLine, "") << "frame " << i << ":\n" << Listed(frames);
        HMODULE module = nullptr;
        // A return address points just past its call instruction, which may end the module; one
        // byte back lies inside that call, in the module that made it. The flag takes no
        // reference, so none is released.
        ASSERT_TRUE(::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                         reinterpret_cast<LPCWSTR>(frame.address - 1), &module));
        // The offset is measured from the module's base: an address of 0x7e901234 in a module
        // loaded at 0x7e900000 gives 4660.
        EXPECT_EQ(frame.offset, frame.address - reinterpret_cast<std::uintptr_t>(module)) << "from the module's start";
        // Compared without case, since the module name's case is not fixed.
        user32 = user32 || _stricmp(frame.module.c_str(), "user32.dll") == 0;
    }
    EXPECT_TRUE(user32) << Listed(frames);
}
