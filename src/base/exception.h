#pragma once
// Failures are exceptions whose message is the text the user sees.
#include <exception>
#include <string>
#include <utility>

#include "base/ustring.h"
#include "base/stack_trace.h"

// Every failure records the call stack where it was raised, so a report can say where it came
// from long after the stack has unwound.
class Exception : public std::exception {
public:
    // Out of line, so that it is always one frame of its own between the raising function and the
    // capture, however much an optimising build inlines.
    explicit Exception(UString message);
    const UString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    const StackTrace& RaisedAt() const noexcept { return stack_; }

private:
    UString message_;
    std::string utf8_;
    StackTrace stack_;
};

// A call of the operating system that failed; ErrorCode is the system's number for why.
class EOSError : public Exception {
public:
    EOSError(UString message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

// A text that is not a number where a number is needed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A registry key or value that cannot be created, written or read as asked.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A file stream that cannot be opened or created.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file stream that could be opened but not written to the end (a full disk, say).
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
