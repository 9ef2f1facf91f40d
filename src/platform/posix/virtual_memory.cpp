/*
 * Memory comes from private anonymous mmap mappings. Failure comes back as null instead of
 * MAP_FAILED, and callers pass sizes back because munmap and mremap need them.
 */
#include "platform/virtual_memory.h"

#include <sys/mman.h>

namespace platform {

namespace {

void* OrNull(void* block) { return block == MAP_FAILED ? nullptr : block; }

}  // namespace

void* VirtualAlloc(std::size_t size) {
    // mmap rejects a zero length, so zero gives null at once.
    if (size == 0) return nullptr;
    return OrNull(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
}

void* VirtualReAlloc(void* block, std::size_t oldSize, std::size_t newSize) {
    if (!block) return VirtualAlloc(newSize);
    if (newSize == 0) return nullptr;
    return OrNull(::mremap(block, oldSize, newSize, MREMAP_MAYMOVE));
}

void VirtualFree(void* block, std::size_t size) {
    if (block) ::munmap(block, size);
}

// On private anonymous pages this drops their contents, and later reads see zero-filled pages.
void VirtualDecommit(void* start, std::size_t size) { ::madvise(start, size, MADV_DONTNEED); }

void VirtualPrefault(void* start, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, size, MADV_POPULATE_WRITE);  // older kernels refuse it, which costs nothing
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace platform
