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

// A publisher's own key: its private half was never kept anywhere.
const std::string kPublishersKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEsSkxD9L4QKVq0FGCLgZSF2vZWK1x\n"
    "ROLEpriQpqFFh+mO/A2fEO7huNeLEExHqIPGkXnfiz3Go1+3p1vFRdXWuQ==\n"
    "-----END PUBLIC KEY-----\n";
// Only the first two entries of each such list are compared, against the initializer in the
// generated publisher_key.cpp.
const std::string kPublishersKeyBytes = "0xb1, 0x29, 0x31, 0x0f";
// The public half of tests/fixtures/untrusted_key.pem: a P-256 key that is not the test key.
const std::string kOtherKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEO6uorlwKtB1KfJ/x6jrnS3XX/I/U\n"
    "2i42RqqYBwDUbDsV61+9P5vf2y3tRxuCPYEu3yZe8u1cBC4IMB9NTDSrIA==\n"
    "-----END PUBLIC KEY-----\n";
const std::string kOtherKeyBytes = "0x3b, 0xab, 0xa8, 0xae";  // its first bytes, X first
const std::string kTestKeyBytes = "0x2f, 0xdf, 0x91, 0xb5";
// The public half of tests/fuzz/seeds/signing/sec1.pem, one of the keys the fuzzer starts from.
const std::string kSeedKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAETaopo3Vf5z/VwGCj1stDmapQjX73\n"
    "CTQaAHYpakQxS5rujZfOPHpYJ/6urdWsDyUDKpme53VAoXFKmdjugeS5KQ==\n"
    "-----END PUBLIC KEY-----\n";
// Refused even without VORL_RELEASE, since only P-256 keys are taken.
const std::string kP384 =
    "-----BEGIN PUBLIC KEY-----\n"
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEo7S2Qios2xatJN4H0B7lm1mfZlYVQ7b2\n"
    "13U8H0IQn4gsHeGvltR1NdVngEiAdzljve+0J0Ot/mvw29AJFuMFFa7xHV/tMHkO\n"
    "J4rjQqpmYY2dlT8NpU+sd3T+TMtG5Ji1\n"
    "-----END PUBLIC KEY-----\n";
// The same point as kSeedKey in compressed form; it is refused as not a P-256 key even without
// VORL_RELEASE.
const std::string kCompressed =
    "-----BEGIN PUBLIC KEY-----\n"
    "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgADTaopo3Vf5z/VwGCj1stDmapQjX73\nCTQaAHYpakQxS5o=\n"
    "-----END PUBLIC KEY-----\n";

class PublisherKey : public ::testing::Test {
protected:
    // Writes the text into the test folder and returns its path for a -DVORL_PUBLISHER_KEY option;
    // writing the same name again overwrites the file.
    std::string Key(const std::string& name, const std::string& text) const {
        WriteWholeFile(folder_.path() / name, text);
        return (folder_.path() / name).string();
    }
    // Each call configures into a fresh build folder (build1, build2, ...) so no CMake cache
    // carries over between cases; the -S, -B and VORL_SOURCE_DIR options are put ahead of the
    // case's own options, and generated_ is left empty when no publisher_key.cpp was written.
    ProgramRun Configure(std::vector<std::string> options, const fs::path& source = VORL_SOURCE_DIR) const {
        const fs::path build = folder_.path() / ("build" + std::to_string(++builds_));
        options.insert(options.begin(), {"-S", VORL_SOURCE_DIR "/tests/cmake", "-B", build.string(),
                                         "-DVORL_SOURCE_DIR=" + source.string()});
        ProgramRun run = RunProgram(VORL_CMAKE_COMMAND, options, folder_.path());
        generated_ = fs::exists(build / "generated/publisher_key.cpp") ? ReadWholeFile(build / "generated/publisher_key.cpp") : "";
        return run;
    }

    // CMake folds a long message over several lines.
    static std::string Unfolded(std::string err) {
        // Each newline followed by two spaces becomes one space, so "needs the\n  publisher's"
        // reads "needs the publisher's"; the search restarts from the start after every
        // replacement.
        for (std::size_t at; (at = err.find("\n  ")) != std::string::npos;) err.replace(at, 3, " ");
        return err;
    }

    PeerFolder folder_{"publisher-key"};
    // Mutable so the const Configure can number builds and keep the last generated source.
    mutable int builds_ = 0;
    mutable std::string generated_;
};

// A working configuration must exit with 0, print its status line on standard output and write the
// chosen key into the generated source.
TEST_F(PublisherKey, TheKeyABuildTrusts) {
    struct Case { std::string what; std::vector<std::string> options; std::string bytes; std::string status; };
    const Case cases[] = {
        {"no key: the test key", {}, kTestKeyBytes, "Publisher key: the test key (keys/), for tests and demonstrations only"},
        {"another key kept in the repository, for tests", {"-DVORL_PUBLISHER_KEY=" + Key("other.pub.pem", kOtherKey)},
         kOtherKeyBytes, "Publisher key: " + (folder_.path() / "other.pub.pem").string()},
        {"a key of the publisher's", {"-DVORL_PUBLISHER_KEY=" + Key("publisher.pub.pem", kPublishersKey)},
         kPublishersKeyBytes, "Publisher key: " + (folder_.path() / "publisher.pub.pem").string()},
        {"a build for users with it", {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + Key("publisher.pub.pem", kPublishersKey)},
         kPublishersKeyBytes, "Publisher key: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Configure(c.options);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.status), std::string::npos) << c.what << "\n" << run.out;
        // With bytes "0xAA, 0xBB, ..." substr(0, 4) gives "0xAA" and substr(6, 4) gives "0xBB",
        // skipping the comma and space between them.
        EXPECT_NE(generated_.find("PublisherKey = {std::byte{" + c.bytes.substr(0, 4) + "}, std::byte{" + c.bytes.substr(6, 4)),
                  std::string::npos)
            << c.what << "\n" << generated_;
    }
}

// Every refused configuration must exit with a nonzero code, name the reason in its unfolded error
// output and leave no generated source behind.
TEST_F(PublisherKey, AConfigurationThatCouldCheckNothingStops) {
    struct Case { std::string what; std::vector<std::string> options; std::string error; };
    const Case cases[] = {
        {"a build for users without a key", {"-DVORL_RELEASE=ON"}, "A build for users (VORL_RELEASE) needs the publisher's public key"},
        {"a build for users with the test key",
         {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" VORL_SOURCE_DIR "/keys/test_publisher_key.pub.pem"},
         "is the repository's test key, whose private half anyone can read"},
        {"a build for users with the untrusted key of the tests",
         {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + Key("untrusted.pub.pem", kOtherKey)},
         "is the key of tests/fixtures/untrusted_key.pem, kept in this repository, whose private half anyone can read"},
        {"a build for users with a key of the fuzzer's seeds",
         {"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + Key("seed.pub.pem", kSeedKey)},
         "is the key of tests/fuzz/seeds/signing/sec1.pem, kept in this repository"},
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
        EXPECT_NE(Unfolded(run.err).find(c.error), std::string::npos) << c.what << "\n" << run.err;
        // Configure sets generated_ to empty when the file is absent, so this proves nothing was
        // generated.
        EXPECT_EQ(generated_, "") << c.what;
    }
}

// Whatever key pair comes to be kept under keys/ or tests/, in whichever of the forms openssl
// writes: a build for users refuses its public half, and takes any other key.
TEST_F(PublisherKey, ABuildForUsersRefusesEveryKeyPairTheRepositoryKeeps) {
    const fs::path root = folder_.path() / "repository";
    fs::create_directories(root / "cmake");
    fs::create_directories(root / "keys");
    fs::create_directories(root / "tests/deep/er");
    for (const char* file : {"publisher_key.cmake", "publisher_key.cpp.in"})
        fs::copy_file(fs::path(VORL_SOURCE_DIR "/cmake") / file, root / "cmake" / file);
    fs::copy_file(VORL_SOURCE_DIR "/keys/test_publisher_key.pub.pem", root / "keys/test_publisher_key.pub.pem");
    const auto openssl = [&](const std::vector<std::string>& args) {
        const ProgramRun run = RunProgram("openssl", args, folder_.path());
        // A failed openssl run fails the test and shows its error output.
        ASSERT_EQ(run.exitCode, 0) << run.err;
    };
    const std::string p256 = "ec_paramgen_curve:P-256";
    // A PKCS#8 private key under keys/ whose file name has no extension.
    openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", p256, "-out", (root / "keys/release_2027").string()});
    // ecparam -genkey writes the SEC1 form with an EC PARAMETERS block ahead of the private key,
    // one folder deeper than tests/.
    openssl({"ecparam", "-name", "prime256v1", "-genkey", "-out", (root / "tests/deep/er/sec1.pem").string()});
    // This pair lives outside the repository; only its public half is kept inside, in compressed
    // form.
    openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", p256, "-out", (folder_.path() / "own.pem").string()});
    // A public half kept in its compressed form is the same key.
    openssl({"pkey", "-in", (folder_.path() / "own.pem").string(), "-pubout", "-ec_conv_form", "compressed", "-out",
             (root / "tests/own.pub.pem").string()});
    // Files under keys/ and tests/ that are not keys must not stop the scan, since the last
    // configuration below still succeeds.
    WriteWholeFile(root / "keys/README", "Not a key.\n");
    // A PEM-shaped file whose body is not base64.
    WriteWholeFile(root / "tests/deep/notes.pem", "-----BEGIN PUBLIC KEY-----\nnot base64\n-----END PUBLIC KEY-----\n");

    struct Case { std::string key; std::string kept; };
    const Case cases[] = {
        {"keys/release_2027", "keys/release_2027"},
        {"tests/deep/er/sec1.pem", "tests/deep/er/sec1.pem"},
        {"own.pem", "tests/own.pub.pem"},
    };
    for (const Case& c : cases) {
        // For own.pem the key file is outside the repository, and the refusal must name the
        // compressed copy under tests/, so a match goes by the key and not by file name or point
        // form.
        const fs::path key = c.key == "own.pem" ? folder_.path() / c.key : root / c.key;
        // The public half is written outside the repository in openssl's default form, for example
        // sec1.pem.pub.
        const fs::path publicHalf = folder_.path() / (fs::path(c.key).filename().string() + ".pub");
        openssl({"pkey", "-in", key.string(), "-pubout", "-out", publicHalf.string()});
        const ProgramRun release = Configure({"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + publicHalf.string()}, root);
        EXPECT_NE(release.exitCode, 0) << c.key;
        EXPECT_NE(Unfolded(release.err).find("is the key of " + c.kept + ", kept in this repository"), std::string::npos)
            << release.err;
        // The same key is taken when the build is not for users.
        EXPECT_EQ(Configure({"-DVORL_PUBLISHER_KEY=" + publicHalf.string()}, root).exitCode, 0) << c.key;
    }
    const ProgramRun own = Configure({"-DVORL_RELEASE=ON", "-DVORL_PUBLISHER_KEY=" + Key("publisher.pub.pem", kPublishersKey)}, root);
    EXPECT_EQ(own.exitCode, 0) << own.err;
}

}  // namespace
