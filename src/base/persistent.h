#pragma once
// The copy protocol of the system's objects: a target copies from a source it knows, or else asks
// the source to copy itself onto the target; when neither knows the other, the copy raises
// EConvertError "Cannot assign a %s to a %s" with the source's and the target's class names.
#include <typeinfo>

#include "base/ustring.h"

// The class name of a type without its namespaces ("TLabel" for ui::TLabel).
UString ClassName(const std::type_info& type);

[[noreturn]] void RaiseAssignError(const std::type_info& source, const std::type_info& target);

class TPersistent {
public:
    virtual ~TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    virtual void Assign(const TPersistent& source);

protected:
    TPersistent() = default;
    // Copies this object onto a target that does not know its class.
    virtual void AssignTo(TPersistent& target) const;
};
