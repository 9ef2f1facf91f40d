/*
 * Starts programs through the Windows shell. ShellExecute passes its arguments straight to
 * ShellExecuteW and returns the raw result. RunElevated goes through StartWithShell with the runas
 * verb so the caller keeps the started process.
 */
#include "platform/shell.h"
#include "platform/win32/shell_start.h"

#include "platform/win32/com_apartment.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// An empty text means "none" to the shell, which wants a null pointer for that.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

std::intptr_t ShellExecute(WindowHandle owner, UStringView verb, UStringView file, UStringView parameters,
                           UStringView directory, int showCommand) {
    // The apartment object lives until the function returns, so it spans the ShellExecuteW call.
    const win32::ComApartment com;
    const std::wstring wideVerb = win32::Wide(verb), wideFile = win32::Wide(file),
                       wideParameters = win32::Wide(parameters), wideDirectory = win32::Wide(directory);
    const HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(owner), OrNull(wideVerb), wideFile.c_str(),
                                             OrNull(wideParameters), OrNull(wideDirectory), showCommand);
    // The HINSTANCE is really a status: values above 32 mean success, lower values are error
    // codes.
    return reinterpret_cast<std::intptr_t>(result);
}

ShellProcess RunElevated(WindowHandle owner, UStringView program, UStringView parameters, int showCommand) {
    // Unlike ShellExecute, failures here raise instead of coming back as a number.
    return win32::StartWithShell(owner, u"runas", program, parameters, showCommand);
}

}  // namespace platform
