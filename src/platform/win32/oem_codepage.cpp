/*
 * Converts text between the program's UTF-16 strings and the system's OEM code page. Each
 * direction asks the system for the output size first, then converts into a buffer of exactly that
 * size. Empty input, input longer than INT_MAX units, or a failed size query each give an empty
 * result.
 */
#include "platform/oem_codepage.h"

#include <climits>

#include "platform/win32/wide.h"

namespace platform {

unsigned OemCodePage() { return ::GetOEMCP(); }

// No best-fit look-alikes: a character the page cannot hold must not pass for another.
std::string ToOem(UStringView text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const std::wstring wide = win32::Wide(text);
    const int length = static_cast<int>(wide.size());
    // A null output buffer with a zero size makes the call return only the byte count needed; zero
    // here means failure and leaves the string empty.
    const int size = ::WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

UString FromOem(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), length, wide.data(), size);
    return win32::FromWide(wide.data(), wide.size());
}

}  // namespace platform
