/*
 * Keeps the hive in memory: each Key holds its children and values in vectors in creation order,
 * with hash maps from case-folded names to positions for lookup. Paths are walked one
 * backslash-separated name at a time by TakeName, which counts on KeyPathProblem having refused
 * empty names. Folding covers ASCII and Latin-1 lowercase letters, and stored names keep the case
 * they were first given.
 */
#include "platform/regfile/reg_file.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "platform/regfile/reg_format.h"

namespace platform::regfile {

namespace {

// The first name of a path that KeyPathProblem accepted, taken off it.
UStringView TakeName(UStringView& path) {
    // When no backslash is left, min turns npos into the whole remainder and the prefix removal
    // empties path. Example: "A\B" yields "A" and leaves "B".
    const std::size_t end = std::min(path.find(u'\\'), path.size());
    const UStringView name = path.substr(0, end);
    path.remove_prefix(std::min(end + 1, path.size()));
    return name;
}

char16_t FoldChar(char16_t c) {
    const bool asciiLower = c >= u'a' && c <= u'z';
    // 0xF7 is the division sign, not a letter, so it is left alone.
    const bool latin1Lower = c >= 0xE0 && c <= 0xFE && c != 0xF7;
    return asciiLower || latin1Lower ? static_cast<char16_t>(c - 0x20) : c;
}

}  // namespace

UString FoldCase(UStringView name) {
    UString out(name);
    std::transform(out.begin(), out.end(), out.begin(), FoldChar);
    return out;
}

bool EqualNoCase(UStringView a, UStringView b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldChar(x) == FoldChar(y); });
}

// One look at each character: a file's sections repeat every path above them, so the paths of a
// deep key are most of its text.
std::optional<UString> KeyPathProblem(UStringView path) {
    if (path.empty()) return std::nullopt;
    // depth counts the names already checked, so up to kMaxKeyDepth names pass and the next one is
    // refused before it is scanned.
    for (std::size_t start = 0, depth = 0;; ++depth) {
        if (depth == kMaxKeyDepth) {
            return Format(u"the key is nested deeper than %d levels", {std::int64_t{kMaxKeyDepth}});
        }
        bool lineBreak = false;
        bool nul = false;
        std::size_t end = start;
        for (; end < path.size() && path[end] != u'\\'; ++end) {
            lineBreak = lineBreak || path[end] == u'\r' || path[end] == u'\n';
            nul = nul || path[end] == u'\0';
        }
        // This catches a leading backslash, a doubled one, and a trailing one, which leaves an
        // empty last name.
        if (end == start) return UString(u"a key name in the path is empty");
        if (end - start > kMaxKeyNameLength) {
            return Format(u"a key name is longer than %d characters", {std::int64_t{kMaxKeyNameLength}});
        }
        if (lineBreak) return UString(u"a key name holds a line break");
        if (nul) return UString(u"a key name holds a NUL character");
        if (end == path.size()) return std::nullopt;
        start = end + 1;
    }
}

std::optional<UString> ValueNameProblem(UStringView name) {
    if (HasLineBreak(name)) return UString(u"a value name holds a line break");
    // A name ends at its NUL wherever the system passes it.
    if (name.find(u'\0') != UStringView::npos) return UString(u"a value name holds a NUL character");
    return std::nullopt;
}

const Key* Key::FindChild(UStringView name) const {
    const auto it = childIndex_.find(FoldCase(name));
    // The pointer is into children_, so adding a child can invalidate it, just as it can the
    // reference EnsureChild returns.
    return it == childIndex_.end() ? nullptr : &children_[it->second];
}

// Reuses the const lookup. Casting const away is sound because this overload runs only on a
// non-const Key.
Key* Key::FindChild(UStringView name) { return const_cast<Key*>(std::as_const(*this).FindChild(name)); }

Key& Key::EnsureChild(UStringView name, bool& created) {
    // The folded name maps to the position the child will take, but only when that name is new. A
    // duplicate returns the existing child with the case it was first given.
    const auto [it, inserted] = childIndex_.try_emplace(FoldCase(name), children_.size());
    created = inserted;
    if (inserted) children_.emplace_back(UString(name));
    return children_[it->second];
}

const Value* Key::FindValue(UStringView name) const {
    const auto it = valueIndex_.find(FoldCase(name));
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

bool Key::SetValue(UStringView name, std::uint32_t type, std::vector<std::byte> data) {
    const auto [it, inserted] = valueIndex_.try_emplace(FoldCase(name), values_.size());
    if (inserted) {
        values_.push_back(Value{UString(name), type, std::move(data)});
        return true;
    }
    Value& value = values_[it->second];
    // Identical type and bytes leave the value untouched and return false.
    if (value.type == type && value.data == data) return false;
    value.type = type;
    value.data = std::move(data);
    return true;
}

// The indexes are not compared, since they follow from the names. Order counts, so the same
// children in another order compare unequal.
bool operator==(const Key& a, const Key& b) {
    return a.name_ == b.name_ && a.values_ == b.values_ && a.children_ == b.children_;
}

// Each name is taken off path in turn and found or created. Example: with A present, "A\B\C"
// creates B and C and sets created.
Key& Key::EnsurePath(UStringView path, bool& created) {
    created = false;
    Key* key = this;
    while (!path.empty()) {
        bool made = false;
        key = &key->EnsureChild(TakeName(path), made);
        created = created || made;
    }
    return *key;
}

const Key* Hive::Find(UStringView path) const {
    const Key* key = &root;
    while (key && !path.empty()) key = key->FindChild(TakeName(path));
    return key;
}

Key* Hive::Find(UStringView path) { return const_cast<Key*>(std::as_const(*this).Find(path)); }

bool Hive::Create(UStringView path) {
    bool created = false;
    root.EnsurePath(path, created);
    return created;
}

}  // namespace platform::regfile
