/*
 * Lays out and reads back the current user's settings as registry-export text. On Windows a fixed
 * list of keys, some limited to named values, marks all that tests may write and clear.
 * WriteSettings checks the whole parsed export against that list before it clears and writes
 * anything. ReadSettings copies the same keys into a hive and exports them. ComputerNamed swaps
 * wine's running computer name and puts the old one back. Elsewhere the settings are the prefix's
 * hkcu.reg file and the name is the COMPUTERNAME variable.
 */
#include "support/workstation.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/ustring.h"
#include "support/temp_prefix.h"

#ifdef _WIN32
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_parse.h"
#include "platform/regfile/reg_write.h"
#include "platform/registry.h"
#include "platform/win32/wide.h"
#endif

// After the registry's own names, which the system's headers define as macros.
#include "support/under_wine.h"

// Escapes the UTF-8 bytes. Bytes of multi-byte characters are all 0x80 or above and so never match
// a backslash or a quote: D:\dl becomes "D:\\dl".
std::string RegString(std::u16string_view text) {
    std::string quoted = "\"";
    for (const char c : ToUtf8(text)) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

#ifdef _WIN32
namespace {

namespace reg = platform::registry;
namespace regfile = platform::regfile;

// The keys of the current user the program reads. A key with names of values shares its key with
// others (the browser's settings): only those values are the tests' to write and to clear.
struct SettingsKey {
    // Relative to HKEY_CURRENT_USER and compared without regard to case.
    UStringView path;
    std::vector<UStringView> values;  // empty: the whole key with every key below it
};

const std::vector<SettingsKey>& SettingsKeys() {
    static const std::vector<SettingsKey> keys = {
        {u"Software\\TallmerePLX", {}},
        {u"Software\\Microsoft\\Internet Explorer\\Settings", {u"Anchor Color", u"Anchor Color Visited"}},
    };
    return keys;
}

// Whether path is ancestor itself or a key below it.
bool IsWithin(UStringView path, UStringView ancestor) {
    // The prefix must match and then end at a key boundary: Software\TallmerePLXOther matches
    // Software\TallmerePLX up to its length, but the next character is 'O' rather than a
    // backslash, so it is outside.
    if (path.size() < ancestor.size() || !regfile::EqualNoCase(path.substr(0, ancestor.size()), ancestor))
        return false;
    return path.size() == ancestor.size() || path[ancestor.size()] == u'\\';
}

// The machine's record of what the install helper installed, in the view a 32-bit program sees.
void ForgetMachineRecord() {
    HKEY vorl = nullptr;
    // KEY_WOW64_32KEY opens the view a 32-bit program sees. When the key is missing nothing
    // happens, and a failed delete is ignored.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\vorl", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &vorl) == ERROR_SUCCESS) {
        ::RegDeleteTreeW(vorl, L"Updater");
        ::RegCloseKey(vorl);
    }
}

const SettingsKey* KeyHolding(UStringView path) {
    for (const SettingsKey& key : SettingsKeys())
        if (IsWithin(path, key.path)) return &key;
    return nullptr;
}

// An ancestor must be strictly shorter. The empty path, the user's root, lies above every key, and
// Software\Microsoft lies above the browser's key.
bool LiesAboveASettingsKey(UStringView path) {
    for (const SettingsKey& key : SettingsKeys())
        if (path.size() < key.path.size() && (path.empty() || IsWithin(key.path, path))) return true;
    return false;
}

[[noreturn]] void Refuse(UStringView path, const std::string& why) {
    throw std::runtime_error("test settings: HKEY_CURRENT_USER\\" + ToUtf8(path) + ": " + why);
}

void Check(long status, UStringView path, const char* call) {
    if (status != ERROR_SUCCESS) Refuse(path, std::string(call) + " failed with " + std::to_string(status));
}

bool NamesAValueOf(const std::vector<UStringView>& values, UStringView name) {
    for (UStringView value : values)
        if (regfile::EqualNoCase(value, name)) return true;
    return false;
}

// One key of the export and every key below it: checked only, or checked and written to the
// registry. The whole export is checked before anything is written, so a refused one writes nothing.
void WriteKey(const regfile::Key& key, const UString& path, bool write) {
    if (const SettingsKey* holder = KeyHolding(path)) {
        const bool wholeKey = holder->values.empty();
        // A key limited to named values allows no subkeys and no other values. Every check throws
        // before the write pass, so a refused export writes nothing.
        if (!wholeKey && !key.Children().empty()) Refuse(path, "no test writes keys below this one");
        for (const regfile::Value& value : key.Values())
            if (!wholeKey && !NamesAValueOf(holder->values, value.name))
                Refuse(path, "the value \"" + ToUtf8(value.name) + "\" is none of the program's");
        // A limited key with no values is not created, so writing never adds an empty browser key.
        if (write && (wholeKey || !key.Values().empty())) {
            reg::KeyPtr opened;
            Check(reg::CreateKey(nullptr, path, opened), path, "RegCreateKeyExW");
            for (const regfile::Value& value : key.Values())
                Check(reg::SetValue(*opened, value.name, value.type, value.data), path, "RegSetValueExW");
        }
    } else if (!LiesAboveASettingsKey(path) || !key.Values().empty()) {
        Refuse(path, "the program reads nothing here, and the tests clear only what it reads");
    }
    // Children of the root use their bare name because the root's path is empty: Software, then
    // Software\TallmerePLX, then Software\TallmerePLX\FilePaths.
    for (const regfile::Key& child : key.Children())
        WriteKey(child, path.empty() ? child.Name() : path + u'\\' + child.Name(), write);
}

// An open key of the current user's registry, closed when it goes.
class OpenedKey {
public:
    explicit OpenedKey(const std::wstring& path) {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OpenedKey() {
        if (key_) ::RegCloseKey(key_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The value at index of an open key, or false past the last one.
bool EnumValue(HKEY key, DWORD index, regfile::Value& value) {
    DWORD nameLength = 0, dataSize = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameLength, &dataSize,
                           nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    // The buffers take the key's longest value name and largest data. The name length excludes the
    // terminating null, hence the extra character, and on return nameLength and dataSize hold this
    // value's actual sizes.
    std::wstring name(nameLength + 1, L'\0');
    value.data.assign(dataSize, std::byte{0});
    DWORD type = 0;
    ++nameLength;
    if (::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(value.data.data()),
                        &dataSize) != ERROR_SUCCESS)
        return false;
    value.name = platform::win32::FromWide(name.c_str(), nameLength);
    value.type = type;
    value.data.resize(dataSize);
    return true;
}

std::vector<UString> SubKeyNames(HKEY key) {
    std::vector<UString> names;
    wchar_t name[regfile::kMaxKeyNameLength + 1];
    for (DWORD index = 0;; ++index) {
        DWORD length = regfile::kMaxKeyNameLength + 1;
        // Any failure ends the list, including running out of subkeys.
        if (::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(platform::win32::FromWide(name, length));
    }
    return names;
}

// Copies the key at path into the hive: its values (only the named ones when names is not empty)
// and, for a whole key, every key below it. A key that is not there copies nothing.
void ReadKey(regfile::Hive& hive, const UString& path, const std::vector<UStringView>& names) {
    const OpenedKey key(platform::win32::Wide(path));
    if (!key.get()) return;
    // A whole key is made in the hive even without values, so its empty keys still appear in the
    // export. A limited key appears only once a named value is found.
    if (names.empty()) hive.Create(path);
    regfile::Value value;
    for (DWORD index = 0; EnumValue(key.get(), index, value); ++index) {
        if (!names.empty() && !NamesAValueOf(names, value.name)) continue;
        hive.Create(path);
        hive.Find(path)->SetValue(value.name, value.type, std::move(value.data));
    }
    // Limited keys have no subkeys to copy.
    if (!names.empty()) return;
    for (const UString& child : SubKeyNames(key.get())) ReadKey(hive, path + u'\\' + child, names);
}

}  // namespace

namespace {

const wchar_t kActiveComputerName[] = L"System\\CurrentControlSet\\Control\\ComputerName\\ActiveComputerName";

std::optional<std::u16string> ActiveComputerName() {
    wchar_t name[256];
    // RegGetValueW takes the size in bytes, not characters.
    DWORD size = sizeof name;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kActiveComputerName, L"ComputerName", RRF_RT_REG_SZ, nullptr, name, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return platform::win32::FromWide(name);
}

void SetActiveComputerName(const std::u16string& name) {
    const std::wstring wide = platform::win32::Wide(name);
    // The size includes the terminating null in bytes: "HERON" gives 6 wide characters, 12 bytes.
    const long status = ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kActiveComputerName, L"ComputerName", REG_SZ, wide.c_str(),
                                          static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("the computer name cannot be set: RegSetKeyValueW failed with " + std::to_string(status));
}

}  // namespace

bool ComputerNamed::Possible() { return UnderWine(); }

ComputerNamed::ComputerNamed(const std::string& name) {
    // old_ is read before the new name is set, so nested objects restore in reverse order, as each
    // destructor puts back what it found.
    if (!Possible()) throw std::runtime_error("Windows renames a computer only at its next start");
    old_ = ActiveComputerName();
    if (!old_) throw std::runtime_error("wine keeps no running computer name where it used to");
    SetActiveComputerName(FromUtf8(name));
}

ComputerNamed::~ComputerNamed() {
    // A failed restore is reported as a test failure rather than thrown out of a destructor.
    try {
        SetActiveComputerName(*old_);
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << e.what();
    }
}

std::string ReadSettings(const TempPrefix&) {
    regfile::Hive hive;
    for (const SettingsKey& key : SettingsKeys()) ReadKey(hive, UString(key.path), key.values);
    const std::vector<std::byte> text = regfile::Write(hive);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

void ForgetSettings() {
    for (const SettingsKey& key : SettingsKeys()) {
        const std::wstring path = platform::win32::Wide(key.path);
        if (key.values.empty()) ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        for (UStringView value : key.values)
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, path.c_str(), platform::win32::Wide(value).c_str());
    }
    ForgetMachineRecord();
}

void ForgetMachineRecord(const TempPrefix&) { ForgetMachineRecord(); }

void WriteSettings(const TempPrefix&, std::string_view regText) {
    regfile::Hive hive;
    try {
        hive = regfile::Parse(std::as_bytes(std::span(regText.data(), regText.size())));
    } catch (const regfile::ParseError& e) {
        throw std::runtime_error(std::string("test settings do not parse: ") + e.what());
    }
    // The check pass throws before anything is cleared. Clearing before writing makes a new layout
    // replace the last instead of merging with it.
    WriteKey(hive.root, UString(), false);
    ForgetSettings();
    WriteKey(hive.root, UString(), true);
}

#else

void ForgetSettings() {}

// A missing hklm.reg is no error for this overload of remove.
void ForgetMachineRecord(const TempPrefix& prefix) { std::filesystem::remove(prefix.path() / "hklm.reg"); }

bool ComputerNamed::Possible() { return true; }

ComputerNamed::ComputerNamed(const std::string& name) { variable_.emplace("COMPUTERNAME", name); }

ComputerNamed::~ComputerNamed() = default;

std::string ReadSettings(const TempPrefix& prefix) {
    const auto file = prefix.path() / "hkcu.reg";
    return std::filesystem::exists(file) ? ReadWholeFile(file) : std::string();
}

void WriteSettings(const TempPrefix& prefix, std::string_view regText) {
    WriteWholeFile(prefix.path() / "hkcu.reg", std::string(regText));
}

#endif

// ComputerNamed can be neither copied nor moved, so it is built in place in the optional.
std::optional<ComputerNamed> NamedWherePossible(const std::string& name) {
    if (!ComputerNamed::Possible()) return std::nullopt;
    return std::optional<ComputerNamed>(std::in_place, name);
}
