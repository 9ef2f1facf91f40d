#pragma once
// What the reporter knows of one exception: its class, message, the address it was raised at,
// the call stack, and the report identifier derived from them.
#include <vector>

#include "base/exception.h"
#include "base/ustring.h"

class TCrashExceptionInfo {
public:
    // Takes everything from the exception at once: the call stack is read where it was recorded.
    explicit TCrashExceptionInfo(const Exception& e);

    UString ExceptionClass;
    UString ExceptionMessage;
    // The innermost frame of the call stack: where the exception was raised.
    UString ExceptionAddress;
    // One line per frame, innermost first.
    std::vector<UString> CallStack;
    // Eight hexadecimal digits: the same for the same failure at the same place, so reports of one
    // bug can be grouped whatever their message says.
    UString BugID;
};
