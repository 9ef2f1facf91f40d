// Which key a build trusts is settled when it is configured: the test key unless told otherwise, a
// build for users only with a P-256 public key of the publisher's own, and a clear stop for
// anything else.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// The public half of tests/fixtures/untrusted_key.pem: a P-256 key that is not the test key.
const std::string kOtherKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEO6uorlwKtB1KfJ/x6jrnS3XX/I/U\n"
    "2i42RqqYBwDUbDsV61+9P5vf2y3tRxuCPYEu3yZe8u1cBC4IMB9NTDSrIA==\n"
    "-----END PUBLIC KEY-----\n";
const std::string kOtherKeyBytes = "0x3b, 0xab, 0xa8, 0xae";  // its first bytes, X first
const std::string kTestKeyBytes = "0x2f, 0xdf, 0x91, 0xb5";
const std::string kP384 =
    "-----BEGIN PUBLIC KEY-----\n"
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEo7S2Qios2xatJN4H0B7lm1mfZlYVQ7b2\n"
    "13U8H0IQn4gsHeGvltR1NdVngEiAdzljve+0J0Ot/mvw29AJFuMFFa7xHV/tMHkO\n"
    "J4rjQqpmYY2dlT8NpU+sd3T+TMtG5Ji1\n"
    "-----END PUBLIC KEY-----\n";
const std::string kCompressed =
    "-----BEGIN PUBLIC KEY-----\n"
    "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgADTaopo3Vf5z/VwGCj1stDmapQjX73\nCTQaAHYpakQxS5o=\n"
    "-----END PUBLIC KEY-----\n";

class PublisherKey : public ::testing::Test {
protected:
    std::string Key(const std::string& name, const std::string& text) const {
        WriteWholeFile(folder_.path() / name, text);
        return (folder_.path() / name).string();
    }
    ProgramRun Configure(std::vector<std::string> options) const {
        const fs::path build = folder_.path() / ("build" + std::to_string(++builds_));
        options.insert(options.begin(), {"-S", VORL_SOURCE_DIR "/tests/cmake", "-B", build.string(),
                                         "-DVORL_SOURCE_DIR=" VORL_SOURCE_DIR});
        ProgramRun run = RunProgram(VORL_CMAKE_COMMAND, options, folder_.path());
        generated_ = fs::exists(build / "generated/publisher_key.cpp") ? ReadWholeFile(build / "generated/publisher_key.cpp") : "";
        return run;
    }

    PeerFolder folder_{"publisher-key"};
    mutable int builds_ = 0;
    mutable std::string generated_;
};

TEST_F(PublisherKey, TheKeyABuildTrusts) {
    struct Case { std::string what; std::vector<std::string> options; std::string bytes; std::string status; };
    const Case cases[] = {
        {"no key: the test key", {}, kTestKeyBytes, "Publisher key: the test key (keys/), for tests and demonstrations only"},
        {"a key of the publisher's", {"-DVORL_PUBLISHER_KEY=" + Key("publisher.pub.pem", kOtherKey)}, kOtherKeyBytes,
         "Publisher key: " + (folder_.path() / "publisher.pub.pem").string()},
        {"a build for users with it", {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + Key("publisher.pub.pem", kOtherKey)},
         kOtherKeyBytes, "Publisher key: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Configure(c.options);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.status), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(generated_.find("PublisherKey = {std::byte{" + c.bytes.substr(0, 4) + "}, std::byte{" + c.bytes.substr(6, 4)),
                  std::string::npos)
            << c.what << "\n" << generated_;
    }
}

TEST_F(PublisherKey, AConfigurationThatCouldCheckNothingStops) {
    struct Case { std::string what; std::vector<std::string> options; std::string error; };
    const Case cases[] = {
        {"a build for users without a key", {"-DVORL_RELEASE=ON"}, "A build for users (VORL_RELEASE) needs the publisher's public key"},
        {"a build for users with the test key",
         {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" VORL_SOURCE_DIR "/keys/test_publisher_key.pub.pem"},
         "is the repository's test key, whose private half anyone can read"},
        {"a P-384 key", {"-DVORL_PUBLISHER_KEY=" + Key("p384.pem", kP384)}, "is not a P-256 key"},
        {"a compressed point", {"-DVORL_PUBLISHER_KEY=" + Key("compressed.pem", kCompressed)}, "is not a P-256 key"},
        {"a private key", {"-DVORL_PUBLISHER_KEY=" VORL_SOURCE_DIR "/keys/test_publisher_key.pem"},
         "holds a private key, which never goes into a build"},
        {"not a key", {"-DVORL_PUBLISHER_KEY=" + Key("notes.txt", "hello\n")}, "is not a PEM public key"},
        {"no file", {"-DVORL_PUBLISHER_KEY=" + (folder_.path() / "missing.pem").string()}, "does not exist"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Configure(c.options);
        EXPECT_NE(run.exitCode, 0) << c.what;
        // CMake folds a long message over several lines.
        std::string err = run.err;
        for (std::size_t at; (at = err.find("\n  ")) != std::string::npos;) err.replace(at, 3, " ");
        EXPECT_NE(err.find(c.error), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(generated_, "") << c.what;
    }
}

}  // namespace
