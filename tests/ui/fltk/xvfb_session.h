#pragma once
// A virtual X display of the tests' own, on a display number the server picks free.
#include <memory>
#include <optional>
#include <string>

#include "peers/peer_folder.h"
#include "support/environment.h"
#include "support/program_run.h"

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
    PeerFolder folder_{"xvfb"};
    std::unique_ptr<StartedProgram> server_;
    std::string display_;
    std::optional<ChangedVariable> variable_;
};

}  // namespace vorl_test
