#include "platform/virtual_memory.h"

#include "platform/win32/windows_api.h"


#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

void* VirtualAlloc(std::size_t size) {
    if (size == 0) return nullptr;
    return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// Windows cannot grow a block in place or move it: a new one takes the kept bytes.
void* VirtualReAlloc(void* block, std::size_t oldSize, std::size_t newSize) {
    if (!block) return VirtualAlloc(newSize);
    if (newSize == 0) return nullptr;
    void* moved = VirtualAlloc(newSize);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    VirtualFree(block, oldSize);
    return moved;
}

void VirtualFree(void* block, std::size_t) {
    if (block) ::VirtualFree(block, 0, MEM_RELEASE);
}

// Whole pages inside the range only: the pages at its ends may hold bytes still in use.
void VirtualDecommit(void* start, std::size_t size) {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const std::uintptr_t page = info.dwPageSize;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + size) / page * page;
    if (end > first) ::VirtualFree(reinterpret_cast<void*>(first), end - first, MEM_DECOMMIT);
}

// Reading a committed page makes the system supply it now; nothing is written.
void VirtualPrefault(void* start, std::size_t size) {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    const auto* bytes = static_cast<const volatile unsigned char*>(start);
    for (std::size_t offset = 0; offset < size; offset += info.dwPageSize) (void)bytes[offset];
}

}  // namespace platform
