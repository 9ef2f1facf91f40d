// "vorlnet sign" as the publisher runs it on a release, "vorlnet verify" as anyone checks a file
// of the update folder: on each build with that build's own cryptography.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/signatures.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class VorlnetSign : public ::testing::Test {
protected:
    ProgramRun Run(const std::vector<std::string>& args) const { return RunProgram(VORL_VORLNET_PATH, args, folder_.path()); }
    std::string At(const std::string& name) const { return (folder_.path() / name).string(); }
    static std::string TestPublicKey() {
        std::string path = VORL_TEST_SIGNING_KEY;
        return path.replace(path.rfind(".pem"), 4, ".pub.pem");
    }

    PeerFolder folder_{"vorlnet-sign"};
};

// Larger than the piece a file is read in, so the digest is taken over several.
TEST_F(VorlnetSign, SignsFilesThatVerify) {
    std::string component(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < component.size(); ++i) component[i] = static_cast<char>(i * 131 % 251);
    WriteWholeFile(At("plx.exe"), component);
    WriteWholeFile(At("InstPLXRIcon.exe"), "MZ installer");

    const ProgramRun sign = Run({"sign", VORL_TEST_SIGNING_KEY, At("plx.exe"), At("InstPLXRIcon.exe")});
    ASSERT_EQ(sign.exitCode, 0) << sign.err;
    EXPECT_EQ(sign.out, At("plx.exe") + ".sig written\n" + At("InstPLXRIcon.exe") + ".sig written\n");
    // Signatures differ from run to run; the two lines before them do not.
    const std::string written = ReadWholeFile(At("plx.exe.sig"));
    const std::string expected = SignatureFileOf("plx.exe", component);
    EXPECT_EQ(written.substr(0, written.find("signature ")), expected.substr(0, expected.find("signature ")));

    struct Case { std::vector<std::string> args; std::string out; };
    const Case cases[] = {
        {{"verify", At("plx.exe")}, "plx.exe is signed by the publisher\n"},
        {{"verify", At("InstPLXRIcon.exe"), "--key", TestPublicKey()},
         "InstPLXRIcon.exe is signed by the key in " + TestPublicKey() + "\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(VorlnetSign, VerifySaysWhyAFileIsNotSigned) {
    WriteWholeFile(At("plx.exe"), "MZ the published build");
    WriteWholeFile(At("tkr.exe"), "MZ another");
    WriteWholeFile(At("tkr.exe.sig"), SignatureFileOf("plx.exe", "MZ another"));
    WriteWholeFile(At("dv.exe"), "MZ dv");
    WriteWholeFile(At("dv.exe.sig"), SignatureFileOf("dv.exe", "MZ dv", Signer::Untrusted));
    WriteWholeFile(At("plxdll.dll"), "MZ changed");
    WriteWholeFile(At("plxdll.dll.sig"), SignatureFileOf("plxdll.dll", "MZ signed"));
    struct Case { std::vector<std::string> args; int exitCode; std::string err; };
    const Case cases[] = {
        {{"verify", At("plx.exe")}, 1, "plx.exe is not signed by the publisher (there is no plx.exe.sig beside it)\n"},
        {{"verify", At("tkr.exe")}, 1, "tkr.exe is not signed by the publisher (tkr.exe.sig is the signature of plx.exe)\n"},
        {{"verify", At("dv.exe")}, 1, "dv.exe is not signed by the publisher (the signature does not match)\n"},
        {{"verify", At("dv.exe"), "--key", TestPublicKey()}, 1,
         "dv.exe is not signed by the key in " + TestPublicKey() + " (the signature does not match)\n"},
        {{"verify", At("plxdll.dll")}, 1,
         "plxdll.dll is not signed by the publisher (its SHA-256 is not the one plxdll.dll.sig was made for)\n"},
        {{"verify", At("dv.exe"), "--key", VORL_UNTRUSTED_KEY}, 1,
         std::string(VORL_UNTRUSTED_KEY) + ": The file holds a private key; give its public half (openssl pkey -in KEY -pubout).\n"},
        {{"verify", At("dv.exe"), "--key"}, 2, ""},
        {{"verify"}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        if (c.exitCode == 2) EXPECT_TRUE(run.err.starts_with("usage: vorlnet sign")) << run.err;
        else EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(VorlnetSign, SignRefusesWhatItCannotSign) {
    WriteWholeFile(At("plx.exe"), "MZ");
    WriteWholeFile(At("a b.exe"), "MZ");
    struct Case { std::vector<std::string> args; int exitCode; std::string err; };
    const Case cases[] = {
        {{"sign", TestPublicKey(), At("plx.exe")}, 1,
         TestPublicKey() + ": The file holds a public key; signing needs the private key.\n"},
        {{"sign", VORL_TEST_SIGNING_KEY, At("a b.exe")}, 1,
         "\"a b.exe\" cannot be named in a signature file, whose names are 1 to 255 characters of printable ASCII "
         "without blanks or slashes\n"},
        {{"sign", VORL_TEST_SIGNING_KEY}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        if (c.exitCode == 2) EXPECT_TRUE(run.err.starts_with("usage: vorlnet sign")) << run.err;
        else EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(fs::exists(At("plx.exe.sig")));
    EXPECT_FALSE(fs::exists(At("a b.exe.sig")));
    // A file that cannot be read: the system's message, as the updater words it.
    const ProgramRun missing = Run({"sign", VORL_TEST_SIGNING_KEY, At("missing.exe")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("Cannot open file \"")) << missing.err;
}

}  // namespace
