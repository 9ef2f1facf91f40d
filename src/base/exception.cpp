#include "base/exception.h"

// Skips this constructor's own frame: the innermost frame kept is the function that raised.
Exception::Exception(UString message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)), stack_(CaptureStackTrace(1)) {}
