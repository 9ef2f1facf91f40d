/*
 * Looks for version data first as a PE resource, then as an ELF section, keeping it only when its
 * root node fits.
 */
#include "platform/posix/version_resource.h"

#include "platform/posix/elf_section.h"
#include "platform/posix/pe_resource.h"
#include "platform/posix/version_tree.h"

namespace platform::version_resource {

Bytes FindVersionData(Bytes image) {
    Bytes data = FindInPe(image);
    if (data.empty()) data = FindInElf(image);
    return RootBlock(data).empty() ? Bytes() : data;
}

}  // namespace platform::version_resource
