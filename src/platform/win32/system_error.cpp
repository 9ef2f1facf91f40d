#include "platform/system_error.h"


#include "platform/win32/wide.h"

namespace platform {

// The system's own text for the code, in the user's language; the code tells a missing folder
// (ERROR_PATH_NOT_FOUND) from a missing file already.
UString SystemErrorText(int errorNumber, bool) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(errorNumber), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) return u"System Error.  Code: " + FromUtf8(std::to_string(errorNumber)) + u".";
    UString message = win32::FromWide(text, length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' '))
        message.pop_back();
    return message;
}

}  // namespace platform
