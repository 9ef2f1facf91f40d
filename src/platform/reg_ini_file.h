#pragma once
// A registry key used like an initialisation file: subkeys are sections, values are entries.
#include "base/ustring.h"
#include "platform/registry.h"

class TRegIniFile {
public:
    // Opens the key of the current user, creating it when missing. A name beginning with "\" is
    // a path from the root of the hive; the empty name opens the root itself and creates nothing.
    explicit TRegIniFile(UStringView fileName);

    // The entry's text; the default when the section or the entry is missing. Zero-length data
    // gives the empty text, REG_SZ and REG_EXPAND_SZ their text up to the first NUL (unexpanded);
    // any other type raises ERegistryException "Invalid data type for '%s'".
    UString ReadString(UStringView section, UStringView ident, UStringView defaultValue) const;

    // Stores the text as REG_SZ with its NUL, creating the section. Raises ERegistryException
    // "Failed to create key %s" or "Failed to set data for '%s'".
    void WriteString(UStringView section, UStringView ident, UStringView value) const;

private:
    // A section name beginning with "\" is a path from the root, any other a subkey of ours.
    long OpenSection(UStringView section, bool create, platform::registry::KeyPtr& result) const;

    platform::registry::KeyPtr key_;  // null when the key could not be opened or created
};
