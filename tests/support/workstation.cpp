#include "support/workstation.h"

#include <string>

#include "base/ustring.h"
#include "support/temp_prefix.h"

#ifdef _WIN32
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/posix/reg_file.h"
#include "platform/posix/reg_parse.h"
#include "platform/registry.h"
#include "platform/win32/wide.h"
#endif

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
    if (path.size() < ancestor.size() || !regfile::EqualNoCase(path.substr(0, ancestor.size()), ancestor))
        return false;
    return path.size() == ancestor.size() || path[ancestor.size()] == u'\\';
}

const SettingsKey* KeyHolding(UStringView path) {
    for (const SettingsKey& key : SettingsKeys())
        if (IsWithin(path, key.path)) return &key;
    return nullptr;
}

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

bool NamesAValueOf(const SettingsKey& key, UStringView name) {
    for (UStringView value : key.values)
        if (regfile::EqualNoCase(value, name)) return true;
    return false;
}

// One key of the export and every key below it: checked only, or checked and written to the
// registry. The whole export is checked before anything is written, so a refused one writes nothing.
void WriteKey(const regfile::Key& key, const UString& path, bool write) {
    if (const SettingsKey* holder = KeyHolding(path)) {
        const bool wholeKey = holder->values.empty();
        if (!wholeKey && !key.Children().empty()) Refuse(path, "no test writes keys below this one");
        for (const regfile::Value& value : key.Values())
            if (!wholeKey && !NamesAValueOf(*holder, value.name))
                Refuse(path, "the value \"" + ToUtf8(value.name) + "\" is none of the program's");
        if (write && (wholeKey || !key.Values().empty())) {
            reg::KeyPtr opened;
            Check(reg::CreateKey(nullptr, path, opened), path, "RegCreateKeyExW");
            for (const regfile::Value& value : key.Values())
                Check(reg::SetValue(*opened, value.name, value.type, value.data), path, "RegSetValueExW");
        }
    } else if (!LiesAboveASettingsKey(path) || !key.Values().empty()) {
        Refuse(path, "the program reads nothing here, and the tests clear only what it reads");
    }
    for (const regfile::Key& child : key.Children())
        WriteKey(child, path.empty() ? child.Name() : path + u'\\' + child.Name(), write);
}

}  // namespace

void ForgetSettings() {
    for (const SettingsKey& key : SettingsKeys()) {
        const std::wstring path = platform::win32::Wide(key.path);
        if (key.values.empty()) ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        for (UStringView value : key.values)
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, path.c_str(), platform::win32::Wide(value).c_str());
    }
}

void WriteSettings(const TempPrefix&, std::string_view regText) {
    regfile::Hive hive;
    try {
        hive = regfile::Parse(std::as_bytes(std::span(regText.data(), regText.size())));
    } catch (const regfile::ParseError& e) {
        throw std::runtime_error(std::string("test settings do not parse: ") + e.what());
    }
    WriteKey(hive.root, UString(), false);
    ForgetSettings();
    WriteKey(hive.root, UString(), true);
}

#else

void ForgetSettings() {}

void WriteSettings(const TempPrefix& prefix, std::string_view regText) {
    WriteWholeFile(prefix.path() / "hkcu.reg", std::string(regText));
}

#endif
