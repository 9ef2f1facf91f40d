#pragma once
// The registry, shaped like the Win32 calls the system makes (RegCreateKeyExW, RegOpenKeyExW,
// RegQueryValueExW, RegSetValueExW, RegCloseKey): the current user's settings, and the machine's
// keys that only administrators change. The calls return Win32 error codes, as those do; an open
// key is closed by destroying it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/ustring.h"

namespace platform::registry {

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_PARAMETER = 87;

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

// HKEY_CURRENT_USER, and HKEY_LOCAL_MACHINE as a 32-bit program sees it (on 64-bit Windows its
// keys under Software are those of the 32-bit view, as the installer writes them).
enum class Hive { CurrentUser, LocalMachine };

// An open key: its hive and its path from the hive's root, names separated by "\". A platform
// whose keys are handles of the system's derives from it and closes the handle in its destructor.
class Key {
public:
    explicit Key(UString path, Hive hive = Hive::CurrentUser) : path_(std::move(path)), hive_(hive) {}
    virtual ~Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    const UString& Path() const { return path_; }
    Hive InHive() const { return hive_; }

private:
    UString path_;
    Hive hive_;
};
using KeyPtr = std::unique_ptr<Key>;

// parent == nullptr stands for HKEY_CURRENT_USER. subKey is relative to parent, "\" separating
// names; an empty subKey opens parent itself again. Names compare without regard to case and keep
// the case they were created with.

// Opens the key, creating it and any missing key above it, with full access.
long CreateKey(const Key* parent, UStringView subKey, KeyPtr& result);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
long OpenKey(const Key* parent, UStringView subKey, KeyPtr& result);

// The same from the root of a hive. A key of the machine's hive is opened by OpenKey for reading
// only, which every user may; CreateKey asks for full access, which only an administrator has
// (ERROR_ACCESS_DENIED otherwise).
long CreateKey(Hive hive, UStringView subKey, KeyPtr& result);
long OpenKey(Hive hive, UStringView subKey, KeyPtr& result);
// A value's type and data (REG_SZ data is UTF-16LE as stored, with its NUL when stored with one).
// type and data may be null. ERROR_FILE_NOT_FOUND when the value or the key does not exist.
long QueryValue(const Key& key, UStringView valueName, std::uint32_t* type, std::vector<std::byte>* data);
// Creates or replaces a value. ERROR_FILE_NOT_FOUND when the key no longer exists.
long SetValue(const Key& key, UStringView valueName, std::uint32_t type, std::span<const std::byte> data);

// A text as REG_SZ data: UTF-16LE with its NUL.
std::vector<std::byte> TextData(UStringView text);
// REG_SZ data as text, up to its first NUL; a trailing odd byte is no character.
UString TextOf(std::span<const std::byte> data);

}  // namespace platform::registry
