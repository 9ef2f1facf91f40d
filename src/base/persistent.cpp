#include "base/persistent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/exception.h"
#include "base/format.h"

UString ClassName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const size_t scope = name.rfind("::");
    return FromUtf8(scope == std::string::npos ? name : name.substr(scope + 2));
}

void RaiseAssignError(const std::type_info& source, const std::type_info& target) {
    throw EConvertError(Format(u"Cannot assign a %s to a %s", {ClassName(source), ClassName(target)}));
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& target) const { RaiseAssignError(typeid(*this), typeid(target)); }
