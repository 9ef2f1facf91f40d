/*
 * Maps INI-style reads and writes onto registry keys. The constructor opens or creates the file's
 * key once. Each call then opens its section afresh through OpenSection, below that key or, for a
 * leading backslash, below the hive root. A failed read gives the default, and a failed write
 * mostly raises ERegistryException.
 */
#include "platform/reg_ini_file.h"

#include <vector>

#include "base/exception.h"
#include "base/format.h"

namespace reg = platform::registry;

namespace {

bool IsAbsolute(UStringView name) { return !name.empty() && name[0] == u'\\'; }

}  // namespace

TRegIniFile::TRegIniFile(UStringView fileName) {
    const UStringView path = IsAbsolute(fileName) ? fileName.substr(1) : fileName;
    // When the create fails, key_ stays null, and only sections beginning with a backslash can be
    // opened afterwards.
    if (reg::CreateKey(nullptr, path, key_) != reg::ERROR_SUCCESS) key_.reset();
}

long TRegIniFile::OpenSection(UStringView section, bool create, reg::KeyPtr& result) const {
    const bool absolute = IsAbsolute(section);
    if (!absolute && !key_) return reg::ERROR_FILE_NOT_FOUND;
    const reg::Key* base = absolute ? nullptr : key_.get();
    const UStringView path = absolute ? section.substr(1) : section;
    return create ? reg::CreateKey(base, path, result) : reg::OpenKey(base, path, result);
}

UString TRegIniFile::ReadString(UStringView section, UStringView ident, UStringView defaultValue) const {
    reg::KeyPtr key;
    if (OpenSection(section, false, key) != reg::ERROR_SUCCESS) return UString(defaultValue);
    std::uint32_t type = reg::REG_NONE;
    std::vector<std::byte> data;
    if (reg::QueryValue(*key, ident, &type, &data) != reg::ERROR_SUCCESS) return UString(defaultValue);
    // Empty data is checked before the type, so a zero-length value of any type reads as empty
    // text.
    if (data.empty()) return {};
    if (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ)
        throw ERegistryException(Format(u"Invalid data type for '%s'", {ident}));
    return reg::TextOf(data);
}

void TRegIniFile::WriteString(UStringView section, UStringView ident, UStringView value) const {
    reg::KeyPtr key;
    if (OpenSection(section, true, key) != reg::ERROR_SUCCESS)
        throw ERegistryException(Format(u"Failed to create key %s", {section}));
    // The key is closed and reopened without create before the value is set. If the reopen fails,
    // the call returns without storing anything.
    key.reset();
    if (OpenSection(section, false, key) != reg::ERROR_SUCCESS) return;
    if (reg::SetValue(*key, ident, reg::REG_SZ, reg::TextData(value)) != reg::ERROR_SUCCESS)
        throw ERegistryException(Format(u"Failed to set data for '%s'", {ident}));
}
