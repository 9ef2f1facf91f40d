#pragma once
// A virtual X display of the tests' own, on a display number the server picks free.
#include <sys/types.h>

#include <string>

namespace vorl_test {

class XvfbSession {
public:
    // Starts the server and points DISPLAY at it; throws when it does not come up.
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vorl_test
