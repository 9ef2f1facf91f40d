#pragma once
// The VS_VERSIONINFO tree: nodes of {wLength, wValueLength, wType, szKey, Value, Children}. The
// block may come from anywhere, so a node or value that would reach outside it is not found.
#include <cstdint>
#include <optional>

#include "base/ustring.h"
#include "platform/posix/byte_reader.h"

namespace platform::version_resource {

// The bytes the root node at the start of data spans (its wLength); empty when that node is too
// short to be one or does not fit inside data.
Bytes RootBlock(Bytes data);

struct Value {
    const std::byte* data;
    // wValueLength as stored: characters for a text node, bytes for a binary one.
    std::uint32_t length;
    bool text;
};

// Finds the value a "\"-separated path leads to, starting from the root node at the start of
// block; empty names are skipped and names compare without regard to ASCII case. A value never
// reaches outside block.
std::optional<Value> QueryValue(Bytes block, UStringView path);

}  // namespace platform::version_resource
