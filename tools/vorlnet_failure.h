#pragma once
// What vorlnet's commands print when they fail: the words the updater's log has for the failure.
#include <exception>
#include <string>

// The log's text for the failure, on one line: without the line end a server's reply brings
// along. Where the log has no words (an empty message), namedClass adds the failure's class.
std::string FailureText(const std::exception& e, bool namedClass = false);

// Prints the text on standard error and gives vorlnet's exit code for a failure, 1.
int ReportFailure(const std::exception& e, bool namedClass = false);
