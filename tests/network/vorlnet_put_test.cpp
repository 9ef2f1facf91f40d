// "vorlnet put" as a publisher runs it to check an FTP account: the file arrives, -v shows the
// exchange without the password, a failure prints the updater's message and exits 1.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/ftp_servers.h"
#include "peers/loopback_port.h"
#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

namespace fs = std::filesystem;

namespace {

class VorlnetPut : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(server_.Root() / "public_html/dmdocuments/tkrplxupdate");
        WriteWholeFile(File(), "1.0.0.14\r\n");
    }

    fs::path File() const { return folder_.path() / "vUpdateVersion.txt"; }
    std::string Url(const std::string& userInfo, const std::string& folder) const {
        return "ftp://" + userInfo + "@127.0.0.1:" + std::to_string(server_.Port()) + "/" + folder;
    }

    ProgramRun Run(std::vector<std::string> args) const {
        args.insert(args.begin(), "put");
        return RunProgram(VORL_VORLNET_PATH, args, folder_.path());
    }

    PeerFolder folder_{"vorlnet-put"};
    VsftpdPeer server_;
};

TEST_F(VorlnetPut, UploadsIntoTheFolderAndShowsTheExchangeMasked) {
    const ProgramRun run = Run({File().string(), Url("anonymous:s3cret%40heron", "public_html/dmdocuments/tkrplxupdate"), "-v"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(server_.Root() / "public_html/dmdocuments/tkrplxupdate/vUpdateVersion.txt"), "1.0.0.14\r\n");
    EXPECT_NE(run.err.find("> USER anonymous\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("> PASS ****\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("> STOR vUpdateVersion.txt\n< 150 "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("< 226 "), std::string::npos) << run.err;
}

TEST_F(VorlnetPut, FailuresPrintTheUpdatersMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {"missing folder", {File().string(), Url("anonymous:x", "public_html/missing")}, 1,
         "Failed to change directory.\n"},
        {"missing file", {(folder_.path() / "none.txt").string(), Url("anonymous:x", "")}, 1,
         "Cannot open file \"" + (folder_.path() / "none.txt").string() + "\". " + std::string(FileNotFoundText()) + "\n"},
        {"nobody listening", {File().string(), "ftp://a:b@127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/"}, 1,
         "Socket Error # 10061\r\nConnection refused.\n"},
        // A line break or NUL in the address must not smuggle a command of its own to the server,
        // and the message must not show the login or password it came in.
        {"a line break in the folder", {File().string(), Url("anonymous:x", "up%0D%0ADELE%20victim.txt")}, 1,
         "The argument of the CWD command contains control characters; it was not sent.\n"},
        {"a line break in the password", {File().string(), Url("anonymous:x%0D%0ADELE%20victim.txt", "")}, 1,
         "The argument of the PASS command contains control characters; it was not sent.\n"},
        {"a NUL in the login", {File().string(), Url("anonymous%00DELE%20victim.txt:x", "")}, 1,
         "The argument of the USER command contains control characters; it was not sent.\n"},
        {"not an ftp address", {File().string(), "http://a@127.0.0.1/"}, 2, ""},
        {"no user", {File().string(), "ftp://127.0.0.1/x"}, 2, ""},
        {"bad port", {File().string(), "ftp://a@127.0.0.1:70000/x"}, 2, ""},
    };
    WriteWholeFile(server_.Root() / "victim.txt", "keep me");
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        if (c.exitCode == 2) EXPECT_TRUE(run.err.starts_with("usage: vorlnet put")) << c.what << ": " << run.err;
        else EXPECT_EQ(run.err, c.err) << c.what;
    }
    EXPECT_TRUE(fs::exists(server_.Root() / "victim.txt"));
}

// A put arrives byte for byte ("TYPE I", as curl -T sends); --ascii gives the updater's own
// exchange ("TYPE A"), which pyftpdlib honours by storing CR LF as LF.
TEST(VorlnetPutType, ByteForByteUnlessAskedForText) {
    PyftpdlibPeer server("publisher", "s3cret");
    const PeerFolder folder("vorlnet-put-type");
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += i % 50 == 48 ? '\r' : i % 50 == 49 ? '\n' : static_cast<char>(i * 7 % 256);
    const fs::path file = folder.path() / "mixed.bin";
    WriteWholeFile(file, bytes);
    const std::string url = "ftp://publisher:s3cret@127.0.0.1:" + std::to_string(server.Port()) + "/";
    struct Case {
        std::vector<std::string> switches;
        std::string type;
        std::string stored;
    };
    const Case cases[] = {
        {{}, "> TYPE I\n", bytes},
        {{"--ascii"}, "> TYPE A\n", server.StoredAsText(bytes)},
    };
    ASSERT_NE(cases[0].stored, cases[1].stored) << "the file must show what a text upload changes";
    for (const Case& c : cases) {
        std::vector<std::string> args = {"put", file.string(), url, "-v"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        const ProgramRun run = RunProgram(VORL_VORLNET_PATH, args, folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(c.type), std::string::npos) << run.err;
        EXPECT_TRUE(ReadWholeFile(server.Root() / "mixed.bin") == c.stored) << c.type;
    }
}

}  // namespace
