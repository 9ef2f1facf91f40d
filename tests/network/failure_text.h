#pragma once
// What a network test looks at when an action fails: "<class>: <message>", empty on success.
#include <functional>
#include <string>

#include "network/http_test_support.h"

inline std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return ClassName(e) + ": " + e.what();
    }
    return "";
}
