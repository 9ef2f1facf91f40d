#include "platform/computer_name.h"

#include "platform/win32/windows_api.h"


namespace platform {

// The call itself follows the contract; only a capacity beyond the buffer is refused here, as the
// call would write past it.
bool GetComputerName(std::span<char16_t> buffer, std::uint32_t& size) {
    if (size > buffer.size()) size = static_cast<std::uint32_t>(buffer.size());
    DWORD length = size;
    const bool done = ::GetComputerNameW(reinterpret_cast<wchar_t*>(buffer.data()), &length) != 0;
    size = length;
    return done;
}

}  // namespace platform
