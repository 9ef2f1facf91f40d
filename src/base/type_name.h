#pragma once
// The readable names of the types and functions the compiler records in mangled form.
#include <optional>
#include <string>

// The demangled form of a mangled name (typeid(...).name(), a function's symbol); nothing when
// the name is not one the compiler's scheme produces.
std::optional<std::string> Demangled(const char* mangled);

// The demangled form, or the name as given when it has none; the empty text for no name.
std::string ReadableTypeName(const char* mangled);
