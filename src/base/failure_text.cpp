/*
 * Gives every failure a non-empty line for the log.
 */
#include "base/failure_text.h"

UString FailureLogText(UStringView message) { return message.empty() ? UString(u"Unknown error message") : UString(message); }
