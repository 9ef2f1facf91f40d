/*
 * Walks a VS_VERSIONINFO block node by node, checking every offset against the end of the
 * enclosing node before reading. ReadNode decodes one node's header, key, value and where its
 * children begin. FindChild steps through sibling nodes at 4-aligned offsets, and QueryValue
 * descends one path name at a time from the root. RootBlock trims raw data to the root node's own
 * wLength.
 */
#include "platform/posix/version_tree.h"

#include <algorithm>

namespace platform::version_resource {

namespace {

// wLength, wValueLength and wType, two bytes each, come before the key.
constexpr std::uint64_t kNodeHeaderSize = 6;
constexpr std::uint16_t kTextNode = 1;

// Alignment counts from the start of the block, which the resource keeps 4-aligned.
std::uint64_t Align4(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t{3}; }

// Offsets count from the start of the block and are 64-bit, so adding 16-bit lengths to them stays
// exact.
struct Node {
    std::uint64_t end;
    std::uint64_t key;  // offset of the key's first character
    std::uint64_t keyLength;
    std::uint64_t value;
    std::uint16_t valueLength;
    bool text;
    std::uint64_t children;
};

// Reads only whole 2-byte units before end, and rejects a key with no NUL before end. Example: a
// key at 6 holding "AB" then NUL finds the NUL at 10, giving (10-6)/2 = 2.
std::optional<std::uint64_t> KeyLength(const Reader& block, std::uint64_t key, std::uint64_t end) {
    for (std::uint64_t at = key; end - at >= 2; at += 2) {
        if (block.U16(at) == 0) return (at - key) / 2;
    }
    return std::nullopt;
}

// The node at offset, which must end by limit and hold its key and value. A node whose key fills
// it to the end has its (empty) value there.
std::optional<Node> ReadNode(const Reader& block, std::uint64_t offset, std::uint64_t limit) {
    // The first test keeps limit - offset from wrapping around.
    if (offset > limit || limit - offset < kNodeHeaderSize) return std::nullopt;
    const std::uint16_t length = block.U16(offset);
    // A length below the header size would never move past this node, and one past limit would
    // spill out of the parent.
    if (length < kNodeHeaderSize || length > limit - offset) return std::nullopt;
    Node node{};
    node.end = offset + length;
    node.key = offset + kNodeHeaderSize;
    const auto keyLength = KeyLength(block, node.key, node.end);
    if (!keyLength) return std::nullopt;
    node.keyLength = *keyLength;
    // The value starts after the key's NUL, rounded up to a multiple of 4. Example: a 1-character
    // key at 6 ends at 10, so the value starts at 12. Clamping to end gives a key that fills the
    // node an empty value there, not one past it.
    node.value = std::min(Align4(node.key + 2 * (node.keyLength + 1)), node.end);
    node.valueLength = block.U16(offset + 2);
    node.text = block.U16(offset + 4) == kTextNode;
    // A text length counts UTF-16 characters, so its bytes are twice the stored count.
    const std::uint64_t valueBytes = node.text ? 2 * std::uint64_t{node.valueLength} : node.valueLength;
    if (valueBytes > node.end - node.value) return std::nullopt;
    // This can land at or past end when there are no children, and then FindChild's loop does not
    // run.
    node.children = Align4(node.value + valueBytes);
    return node;
}

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool KeyIs(const Reader& block, const Node& node, UStringView name) {
    if (node.keyLength != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (FoldAscii(block.U16(node.key + 2 * i)) != FoldAscii(name[i])) return false;
    }
    return true;
}

// An unreadable sibling ends the search, since only a readable node's length tells where the next
// one starts.
std::optional<Node> FindChild(const Reader& block, const Node& parent, UStringView name) {
    for (std::uint64_t at = parent.children; at < parent.end;) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) return std::nullopt;
        if (KeyIs(block, *child, name)) return child;
        // Every length is at least 6, so at always moves forward.
        at = Align4(child->end);
    }
    return std::nullopt;
}

}  // namespace

Bytes RootBlock(Bytes data) {
    const Reader reader(data);
    if (!reader.Has(0, kNodeHeaderSize)) return {};
    const std::uint16_t length = reader.U16(0);
    return length >= kNodeHeaderSize && length <= data.size() ? data.first(length) : Bytes();
}

std::optional<Value> QueryValue(Bytes bytes, UStringView path) {
    const Reader block(bytes);
    auto node = ReadNode(block, 0, block.size());
    // Each path name moves one level down. An empty name, from a leading, trailing or doubled
    // backslash, leaves the node where it is.
    for (std::size_t start = 0; node && start < path.size();) {
        std::size_t end = path.find(u'\\', start);
        if (end == UStringView::npos) end = path.size();
        if (end > start) node = FindChild(block, *node, path.substr(start, end - start));
        start = end + 1;
    }
    if (!node) return std::nullopt;
    return Value{bytes.data() + node->value, node->valueLength, node->text};
}

}  // namespace platform::version_resource
