#pragma once
// The taking-over of exceptions that escape event handlers: notify, write the report, ask through
// the chosen dialog, send, and tell the user only when sending fails.
#include <functional>

#include "base/exception.h"

class TCrashReportEvents;

namespace crash_reporter {

// Makes the reporter the application's exception hook (once; later calls change nothing).
void Install();

// Handles one exception as the hook does; an exception while one is being handled, on this
// thread, gets the plain message box instead.
void HandleException(const Exception& e);

// The components whose handlers are called, in the order they were made.
void Register(TCrashReportEvents& events);
void Unregister(TCrashReportEvents& events);

}  // namespace crash_reporter
