/*
 * Reruns one test of this binary in a child process that has its own network and mount namespaces.
 * The parent writes the hosts text into a folder named after its own pid. It builds a gtest filter
 * argument and an environment without any VORL_ variable except the marker, then forks. The child
 * unshares the namespaces, makes its mounts private, bind-mounts the hosts file over /etc/hosts,
 * brings loopback up, sends its output to a file and re-executes /proc/self/exe. The parent then
 * waits, reads that output and removes the folder. InPrivateNetwork lets the rerun test see the
 * marker.
 */
#include "support/private_network.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/temp_prefix.h"

// The process environment, copied entry by entry into the child's.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = "VORL_PRIVATE_NETWORK=1";
// Exit code for a failed unshare; setup failures exit with 126 and a failed exec with 127, so the
// parent can tell a refusal apart.
constexpr int kRefused = 125;

// The new namespace's loopback starts down.
bool LoopbackUp() {
    // Any datagram socket serves as the handle for interface ioctls.
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    // The flags are read first, so setting IFF_UP keeps the others as they are.
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return up;
}

// In the forked child: only system calls from here to exec.
[[noreturn]] void EnterAndRun(const char* hosts, int output, char* const argv[], char* const envp[]) {
    // Without the right to make namespaces, unshare fails and the child reports kRefused.
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) ::_exit(kRefused);
    // Mounts made here must not reach the machine's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(hosts, "/etc/hosts", nullptr, MS_BIND, nullptr) != 0 || !LoopbackUp())
        ::_exit(126);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::execve("/proc/self/exe", argv, envp);
    ::_exit(127);
}

}  // namespace

bool InPrivateNetwork() {
    const char* value = std::getenv("VORL_PRIVATE_NETWORK");
    return value && std::strcmp(value, "1") == 0;
}

PrivateNetworkRun RunInPrivateNetwork(const std::string& test, const std::string& hosts) {
    // The pid in the name keeps test processes that run at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("vorl-netns-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path hostsFile = folder / "hosts";
    const fs::path outputFile = folder / "output.txt";
    WriteWholeFile(hostsFile, hosts);

    std::string filter = "--gtest_filter=" + test;
    // Only argv[0]; execve runs /proc/self/exe whatever this name says.
    std::string self = "vorl_tests";
    std::vector<char*> argv{self.data(), filter.data(), nullptr};
    std::string marker = kMarker;
    std::vector<char*> envp{marker.data()};
    // This process's own settings (its mail sink's port, its prefix, its servers) name places the
    // child cannot reach from its network: the child makes its own.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VORL_", 5) != 0) envp.push_back(*e);
    envp.push_back(nullptr);
    // With O_CLOEXEC the original descriptor closes on exec, but the dup2 copies on stdout and
    // stderr stay open in the executed test.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    PrivateNetworkRun run;
    // When the output file cannot be opened, no child starts and exitCode stays -1.
    const pid_t child = output < 0 ? -1 : ::fork();
    // EnterAndRun never returns, so only the parent goes past this line.
    if (child == 0) EnterAndRun(hostsFile.c_str(), output, argv.data(), envp.data());
    if (output >= 0) ::close(output);
    int status = 0;
    // A child ended by a signal leaves exitCode at -1 and refused false.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.refused = run.exitCode == kRefused;
    }
    run.output = ReadWholeFile(outputFile);
    fs::remove_all(folder);
    return run;
}
