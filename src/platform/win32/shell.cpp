#include "platform/shell.h"

#include "platform/win32/wide.h"

namespace platform {

namespace {

// The shell may hand the call to extensions that need COM on the calling thread.
class ComApartment {
public:
    ComApartment() : started_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (started_) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool started_;
};

// An empty text means "none" to the shell, which wants a null pointer for that.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

std::intptr_t ShellExecute(WindowHandle owner, UStringView verb, UStringView file, UStringView parameters,
                           UStringView directory, int showCommand) {
    const ComApartment com;
    const std::wstring wideVerb = win32::Wide(verb), wideFile = win32::Wide(file),
                       wideParameters = win32::Wide(parameters), wideDirectory = win32::Wide(directory);
    const HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(owner), OrNull(wideVerb), wideFile.c_str(),
                                             OrNull(wideParameters), OrNull(wideDirectory), showCommand);
    return reinterpret_cast<std::intptr_t>(result);
}

}  // namespace platform
