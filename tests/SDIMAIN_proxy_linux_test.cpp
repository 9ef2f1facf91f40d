// The proxy of "Check for Update" on an ordinary workstation, end to end: the one the window is
// designed with ("proxy", port 9090) from the start, then whatever an update button took from the
// proxy fields. "proxy" and the fixed port need a network of the test's own, where "proxy" names
// loopback: the test runs itself again inside one.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "peers/nginx.h"
#include "peers/tinyproxy.h"
#include "support/environment.h"
#include "support/private_network.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

namespace {

const std::string kFolder = "/dmdocuments/tkrplxupdate/";

// How often tinyproxy was asked for a file.
size_t Requests(const TinyproxyPeer& proxy, const std::string& file) {
    const std::string log = proxy.Log();
    const std::string asked = "GET http://127.0.0.1:";
    size_t count = 0;
    for (size_t at = log.find(asked); at != std::string::npos; at = log.find(asked, at + 1)) {
        const size_t end = log.find('\n', at);
        if (log.substr(at, end - at).find(kFolder + file + " ") != std::string::npos) ++count;
    }
    return count;
}

class DefaultProxy : public PrefixTest {
protected:
    const ComputerNamed name_{"WORKSTATION7"};
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};
};

TEST_F(DefaultProxy, CheckForUpdateGoesThroughProxy9090UntilAnUpdateButtonTakesTheFields) {
    if (!InPrivateNetwork()) {
        const PrivateNetworkRun run = RunInPrivateNetwork("DefaultProxy.*", "127.0.0.1 localhost\n127.0.0.1 proxy\n");
        if (run.refused && ::geteuid() != 0) GTEST_SKIP() << "a network of its own needs the administrator";
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return;
    }
    NginxPeer server;
    server.Serve(kFolder.substr(1) + "vUpdateVersion.txt", "1.0.0.14\r\n");  // up to date: the buttons stay enabled
    server.Serve(kFolder.substr(1) + "PLXVersion.txt", "1.0.0.15\r\n");
    updateUrl_.Set(server.Url(kFolder));
    TinyproxyPeer designed(9090);
    TinyproxyPeer typed;

    const ScriptRun run = RunUpdaterScript("click GetVersionDate1\ntype Edit2 127.0.0.1\ntype Edit3 " +
                                           std::to_string(typed.Port()) +
                                           "\nclick Button1\nclick GetVersionDate1\ndump\n");

    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Requests(designed, "vUpdateVersion.txt"), 1u) << designed.Log();
    EXPECT_EQ(Requests(designed, "PLXVersion.txt"), 0u) << designed.Log();
    EXPECT_EQ(Requests(typed, "PLXVersion.txt"), 1u) << typed.Log();
    EXPECT_EQ(Requests(typed, "vUpdateVersion.txt"), 1u) << typed.Log();
    EXPECT_EQ(run.Log().back(), "Version is up to date") << run.output;
}

}  // namespace
