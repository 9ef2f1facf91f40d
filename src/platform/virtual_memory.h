#pragma once
// Large blocks straight from the operating system, shaped like VirtualAlloc with MEM_COMMIT:
// the whole size is charged against the system's commit limit when asked for, so a size the
// machine cannot hold fails at once with a null result instead of failing later, or taking the
// process down, when the memory is first touched. New memory reads as zeros.
#include <cstddef>

namespace platform {

void* VirtualAlloc(std::size_t size);
// Moves or extends a block to newSize, keeping min(oldSize, newSize) bytes; null when the
// system cannot, leaving the old block as it was.
void* VirtualReAlloc(void* block, std::size_t oldSize, std::size_t newSize);
void VirtualFree(void* block, std::size_t size);
// Gives the memory of part of a block back to the system at once; that part must not be used
// again before the block is freed.
void VirtualDecommit(void* start, std::size_t size);
// Makes part of a block resident in one call, ahead of its use: taking the pages one fault at
// a time, inside every receive that fills them, costs several times more. Only a hint.
void VirtualPrefault(void* start, std::size_t size);

}  // namespace platform
