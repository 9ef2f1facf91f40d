#pragma once
// Message templates with "%s" and "%d" placeholders filled in order, as the system's texts are
// written ("Cannot create file "%s". %s"). "%%" stands for a single "%".
#include <cstdint>
#include <initializer_list>
#include <variant>

#include "base/ustring.h"

using FormatArg = std::variant<UStringView, std::int64_t>;

UString Format(UStringView pattern, std::initializer_list<FormatArg> args);
