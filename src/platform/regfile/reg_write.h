#pragma once
// Writes the hive's file in the form the registry editor exports.
#include <cstddef>
#include <vector>

#include "platform/regfile/reg_file.h"

namespace platform::regfile {

// UTF-16LE with a byte-order mark and CR LF line ends; Parse gives back an equal hive.
std::vector<std::byte> Write(const Hive& hive);

}  // namespace platform::regfile
