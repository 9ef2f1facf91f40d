#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::optional<std::string> Demangled(const char* mangled) {
    if (!mangled || !*mangled) return std::nullopt;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    if (status != 0 || !readable) return std::nullopt;
    return std::string(readable.get());
}

std::string ReadableTypeName(const char* mangled) {
    if (!mangled) return {};
    return Demangled(mangled).value_or(mangled);
}
