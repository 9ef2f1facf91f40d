#pragma once
#include <cstdint>
#include <span>

namespace platform {

// Shaped like GetComputerNameW: on entry size is the buffer's capacity in characters; on success
// the name and a NUL are stored, size is the name's length and the result is true. A name that
// does not fit leaves the buffer alone, stores the needed size (with the NUL) and returns false.
bool GetComputerName(std::span<char16_t> buffer, std::uint32_t& size);

}  // namespace platform
