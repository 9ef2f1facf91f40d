/*
 * Assign's default hands the copy to the source's AssignTo, whose default raises. A copy therefore
 * works only when an override on the target or on the source handles the other class.
 */
#include "base/persistent.h"

#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "base/type_name.h"

UString ClassName(const std::type_info& type) {
    const std::string name = ReadableTypeName(type.name());
    const size_t scope = name.rfind("::");
    return FromUtf8(scope == std::string::npos ? name : name.substr(scope + 2));
}

void RaiseAssignError(const std::type_info& source, const std::type_info& target) {
    throw EConvertError(Format(u"Cannot assign a %s to a %s", {ClassName(source), ClassName(target)}));
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& target) const { RaiseAssignError(typeid(*this), typeid(target)); }
