#pragma once
// Running one test of this program again in a network and mount namespace of its own: only a
// loopback interface, every port free, and /etc/hosts replaced by a text of the test's choosing.
// For cases that need a fixed port or a host name the machine does not know.
#include <string>

struct PrivateNetworkRun {
    int exitCode = -1;   // the child's exit code, or -1 when it did not end normally
    std::string output;  // what it printed
    bool refused = false;  // this process may not make namespaces (not the administrator)
};

// Whether this process is such a child.
bool InPrivateNetwork();

// Runs the test named "Suite.Name" in a child of this program inside a private network where
// /etc/hosts reads hosts.
PrivateNetworkRun RunInPrivateNetwork(const std::string& test, const std::string& hosts);
