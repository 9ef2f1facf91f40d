#pragma once
// The one error of an index outside a list's 0 to Count - 1.
#include <cstdint>

#include "base/exception.h"
#include "base/format.h"

[[noreturn]] inline void RaiseListIndexError(int index) {
    throw EListError(Format(u"List index out of bounds (%d)", {std::int64_t{index}}));
}
