#include "vorlnet_failure.h"

#include <cstdio>
#include <typeinfo>

#include "base/failure_text.h"
#include "base/type_name.h"

std::string FailureText(const std::exception& e, bool namedClass) {
    std::string message = e.what();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (!message.empty() || !namedClass) return ToUtf8(FailureLogText(FromUtf8(message)));
    return ToUtf8(FailureLogText(u"")) + " (" + ReadableTypeName(typeid(e).name()) + ")";
}

int ReportFailure(const std::exception& e, bool namedClass) {
    std::fprintf(stderr, "%s\n", FailureText(e, namedClass).c_str());
    return 1;
}
