// The registry is the real one: every key object holds an open handle.
#include "platform/registry.h"


#include <limits>

#include "platform/win32/wide.h"

namespace platform::registry {

namespace {

class Win32Key : public Key {
public:
    Win32Key(UString path, Hive hive, HKEY handle) : Key(std::move(path), hive), handle_(handle) {}
    ~Win32Key() override { ::RegCloseKey(handle_); }
    HKEY Handle() const { return handle_; }

private:
    HKEY handle_;
};

HKEY RootOf(Hive hive) { return hive == Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// A 32-bit program's keys under the machine's Software are those of the 32-bit view; asking for it
// by name keeps them there whatever program asks.
REGSAM ViewOf(Hive hive) { return hive == Hive::LocalMachine ? KEY_WOW64_32KEY : 0; }

// Where a call starts: the parent's handle, or the hive's root.
struct Base {
    HKEY handle;
    Hive hive;
    UString path;
};

Base BaseOf(const Key* parent) {
    if (!parent) return {HKEY_CURRENT_USER, Hive::CurrentUser, UString()};
    return {static_cast<const Win32Key*>(parent)->Handle(), parent->InHive(), parent->Path()};
}

HKEY HandleOf(const Key* key) { return static_cast<const Win32Key*>(key)->Handle(); }

UString JoinPath(UString path, UStringView subKey) {
    if (!path.empty() && !subKey.empty()) path += u'\\';
    return path + UString(subKey);
}

long Create(const Base& base, UStringView subKey, KeyPtr& result) {
    HKEY handle = nullptr;
    const LSTATUS status = ::RegCreateKeyExW(base.handle, win32::Wide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS | ViewOf(base.hive), nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) result = std::make_unique<Win32Key>(JoinPath(base.path, subKey), base.hive, handle);
    return status;
}

// The user's own keys are opened for every use, the machine's for reading, which is all a user may.
long Open(const Base& base, UStringView subKey, KeyPtr& result) {
    const REGSAM access = base.hive == Hive::LocalMachine ? KEY_READ : KEY_ALL_ACCESS;
    HKEY handle = nullptr;
    const LSTATUS status =
        ::RegOpenKeyExW(base.handle, win32::Wide(subKey).c_str(), 0, access | ViewOf(base.hive), &handle);
    if (status == ERROR_SUCCESS) result = std::make_unique<Win32Key>(JoinPath(base.path, subKey), base.hive, handle);
    return status;
}

}  // namespace

long CreateKey(const Key* parent, UStringView subKey, KeyPtr& result) { return Create(BaseOf(parent), subKey, result); }

long OpenKey(const Key* parent, UStringView subKey, KeyPtr& result) { return Open(BaseOf(parent), subKey, result); }

long CreateKey(Hive hive, UStringView subKey, KeyPtr& result) { return Create({RootOf(hive), hive, UString()}, subKey, result); }

long OpenKey(Hive hive, UStringView subKey, KeyPtr& result) { return Open({RootOf(hive), hive, UString()}, subKey, result); }

// Asks for the size first; a value that grows between the two calls is asked for again.
long QueryValue(const Key& key, UStringView valueName, std::uint32_t* type, std::vector<std::byte>* data) {
    const std::wstring name = win32::Wide(valueName);
    for (;;) {
        DWORD valueType = REG_NONE, size = 0;
        LSTATUS status = ::RegQueryValueExW(HandleOf(&key), name.c_str(), nullptr, &valueType, nullptr, &size);
        if (status != ERROR_SUCCESS) return status;
        std::vector<std::byte> bytes(size);
        status = ::RegQueryValueExW(HandleOf(&key), name.c_str(), nullptr, &valueType,
                                    reinterpret_cast<BYTE*>(bytes.data()), &size);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return status;
        bytes.resize(size);
        if (type) *type = valueType;
        if (data) *data = std::move(bytes);
        return ERROR_SUCCESS;
    }
}

long SetValue(const Key& key, UStringView valueName, std::uint32_t type, std::span<const std::byte> data) {
    if (data.size() > std::numeric_limits<DWORD>::max()) return ERROR_INVALID_PARAMETER;
    return ::RegSetValueExW(HandleOf(&key), win32::Wide(valueName).c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
}

}  // namespace platform::registry
