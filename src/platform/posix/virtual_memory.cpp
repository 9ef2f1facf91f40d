#include "platform/virtual_memory.h"

#include <sys/mman.h>

namespace platform {

namespace {

// Worth the kernel's huge pages: a large body then costs a few hundred page faults, not a
// hundred thousand.
constexpr std::size_t kHugePageWorthy = std::size_t{4} << 20;

void* Advise(void* block, std::size_t size) {
    if (block == MAP_FAILED) return nullptr;
    if (size >= kHugePageWorthy) ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

}  // namespace

void* VirtualAlloc(std::size_t size) {
    if (size == 0) return nullptr;
    return Advise(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), size);
}

void* VirtualReAlloc(void* block, std::size_t oldSize, std::size_t newSize) {
    if (!block) return VirtualAlloc(newSize);
    if (newSize == 0) return nullptr;
    return Advise(::mremap(block, oldSize, newSize, MREMAP_MAYMOVE), newSize);
}

void VirtualFree(void* block, std::size_t size) {
    if (block) ::munmap(block, size);
}

}  // namespace platform
