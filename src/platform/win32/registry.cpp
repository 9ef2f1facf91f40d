// The registry of the current user is the real one: every key object holds an open handle.
#include "platform/registry.h"


#include <limits>

#include "platform/win32/wide.h"

namespace platform::registry {

namespace {

class Win32Key : public Key {
public:
    Win32Key(UString path, HKEY handle) : Key(std::move(path)), handle_(handle) {}
    ~Win32Key() override { ::RegCloseKey(handle_); }
    HKEY Handle() const { return handle_; }

private:
    HKEY handle_;
};

HKEY HandleOf(const Key* key) { return key ? static_cast<const Win32Key*>(key)->Handle() : HKEY_CURRENT_USER; }

UString JoinPath(const Key* parent, UStringView subKey) {
    UString path = parent ? parent->Path() : UString();
    if (!path.empty() && !subKey.empty()) path += u'\\';
    return path + UString(subKey);
}

}  // namespace

long CreateKey(const Key* parent, UStringView subKey, KeyPtr& result) {
    HKEY handle = nullptr;
    const LSTATUS status = ::RegCreateKeyExW(HandleOf(parent), win32::Wide(subKey).c_str(), 0, nullptr,
                                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) result = std::make_unique<Win32Key>(JoinPath(parent, subKey), handle);
    return status;
}

long OpenKey(const Key* parent, UStringView subKey, KeyPtr& result) {
    HKEY handle = nullptr;
    const LSTATUS status = ::RegOpenKeyExW(HandleOf(parent), win32::Wide(subKey).c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status == ERROR_SUCCESS) result = std::make_unique<Win32Key>(JoinPath(parent, subKey), handle);
    return status;
}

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
