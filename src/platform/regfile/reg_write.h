#pragma once
// Writes the hive's file in the form the registry editor exports.
#include <cstddef>
#include <vector>

#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_format.h"

namespace platform::regfile {

// UTF-16LE with a byte-order mark and CR LF line ends, every section under root; Parse with the
// same root gives back an equal hive.
std::vector<std::byte> Write(const Hive& hive, const RootKey& root = kCurrentUser);

}  // namespace platform::regfile
