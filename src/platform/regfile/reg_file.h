#pragma once
// The current user's hive as a tree of keys and values, the form its file is read into and written
// from. Nothing here touches the operating system.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ustring.h"

namespace platform::regfile {

// The limits of the real registry. They also keep a hostile file from nesting keys deep enough
// to exhaust the stack of the recursive walks over the tree.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;

// Upper-cases ASCII and Latin-1 letters: names that fold alike are the same name.
UString FoldCase(UStringView name);
// Whether a and b fold alike, without building the folded names.
bool EqualNoCase(UStringView a, UStringView b);

// What makes a path of key names ("A\B") unusable, or nothing when it is fine. The empty path is
// the root.
std::optional<UString> KeyPathProblem(UStringView path);
// What makes a value name unusable, or nothing when it is fine.
std::optional<UString> ValueNameProblem(UStringView name);

struct Value {
    UString name;  // empty for the key's default value
    std::uint32_t type = 0;
    std::vector<std::byte> data;

    bool operator==(const Value&) const = default;
};

class Key {
public:
    Key() = default;
    explicit Key(UString name) : name_(std::move(name)) {}

    const UString& Name() const { return name_; }
    // In the order they were first created.
    const std::vector<Key>& Children() const { return children_; }
    const std::vector<Value>& Values() const { return values_; }

    const Key* FindChild(UStringView name) const;
    Key* FindChild(UStringView name);
    // The child, created last when missing. created tells which happened.
    Key& EnsureChild(UStringView name, bool& created);
    // The key at a path of names below this one (as KeyPathProblem accepts it; empty for this
    // key), created with every key missing on the way. created tells whether any was.
    Key& EnsurePath(UStringView path, bool& created);

    const Value* FindValue(UStringView name) const;
    // Replaces a value of the same name, which keeps its place and the case of its name.
    // Returns whether anything changed.
    bool SetValue(UStringView name, std::uint32_t type, std::vector<std::byte> data);

    // Names must match exactly, case included: this compares stored content, not lookups.
    friend bool operator==(const Key& a, const Key& b);

private:
    UString name_;
    std::vector<Key> children_;
    std::unordered_map<UString, std::size_t> childIndex_;  // folded name -> position
    std::vector<Value> values_;
    std::unordered_map<UString, std::size_t> valueIndex_;  // folded name -> position
};

// The whole hive: the root key stands for the hive's root (HKEY_CURRENT_USER, say).
struct Hive {
    Key root;

    // The key at path (as KeyPathProblem accepts it), or null.
    const Key* Find(UStringView path) const;
    Key* Find(UStringView path);
    // Creates the key and any missing key above it. Returns whether anything was created.
    bool Create(UStringView path);

    friend bool operator==(const Hive&, const Hive&) = default;
};

}  // namespace platform::regfile
