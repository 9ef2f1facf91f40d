#pragma once
// The build string of a file: the "FileVersion" text of the string table "0C0904E4" of its
// version resource.
#include <optional>
#include <vector>

#include "base/ustring.h"

// The keys every caller passes, in this order.
inline const std::vector<UString> kVersionKeys = {u"CompanyName", u"ProductName", u"FileVersion"};

// The value of the third key of keys in the file's "0C0904E4" table, up to its first NUL and
// untrimmed; the empty text when the file, its version data, the table or the value is missing,
// or the value's stored length is below 2. Raises nothing.
UString ReadVersionInfo(const std::vector<UString>& keys, UStringView fileName);

// The same lookup, telling a value that is not there (nullopt) from one that is empty.
std::optional<UString> FindVersionValue(const std::vector<UString>& keys, UStringView fileName);
