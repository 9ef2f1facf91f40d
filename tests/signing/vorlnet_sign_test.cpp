// "vorlnet sign" as the publisher runs it on a release, "vorlnet verify" as anyone checks a file
// of the update folder: on each build with that build's own cryptography.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/utc_time.h"
#include "peers/peer_folder.h"
#include "signing/issued_time.h"
#include "signing/signature_check.h"
#include "signing/signature_file.h"
#include "signing/signing_keys.h"
#include "support/program_run.h"
#include "support/signatures.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh PeerFolder; Run starts the vorlnet program at VORL_VORLNET_PATH with that
// folder, and At gives a file's full path inside it, so arguments and expected messages carry that
// path.
class VorlnetSign : public ::testing::Test {
protected:
    ProgramRun Run(const std::vector<std::string>& args) const { return RunProgram(VORL_VORLNET_PATH, args, folder_.path()); }
    std::string At(const std::string& name) const { return (folder_.path() / name).string(); }
    static std::string TestPublicKey() {
        // The public half sits beside the test key: the last ".pem" becomes ".pub.pem", so
        // test.pem gives test.pub.pem; a path without ".pem" makes rfind return npos and replace
        // throw std::out_of_range.
        std::string path = VORL_TEST_SIGNING_KEY;
        return path.replace(path.rfind(".pem"), 4, ".pub.pem");
    }
    static std::string Fixture(const std::string& name) { return ReadWholeFile(fs::path(VORL_FIXTURES_DIR) / name); }
    static std::string Now() { return Iso8601Utc(UnixTimeNow()); }

    PeerFolder folder_{"vorlnet-sign"};
};

// A fixture whose FileVersion, "AAAAzzzz", is replaced by another text of eight characters.
std::string WithFileVersion(std::u16string_view version) {
    // The fixture's FileVersion is UTF-16LE, so the text looked for and its replacement are
    // encoded alike: each unit gives its low byte, then its high byte, so U+00EA gives 0xEA then
    // 0x00.
    const auto utf16le = [](std::u16string_view text) {
        std::string bytes;
        for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    };
    std::string image = ReadWholeFile(fs::path(VORL_FIXTURES_DIR) / "file_version_first.dll");
    const std::string from = utf16le(u"AAAAzzzz");
    // Eight units go in for eight out, so the image keeps its size and every byte after the
    // version stays where it was; without the placeholder, find returns npos and replace throws.
    return image.replace(image.find(from), from.size(), utf16le(version));
}

// The signature file's lines before the time of signing, which a later signing does not change.
std::string FileAndVersion(const std::string& signatureFile) { return signatureFile.substr(0, signatureFile.find("issued ")); }

// Larger than the piece a file is read in, so the digest is taken over several; a build whose
// version resource is followed by more data, as an installer's is.
TEST_F(VorlnetSign, SignsFilesThatVerify) {
    std::string component = Fixture("au_english.dll");
    // Each appended byte is i * 131 % 251 (0, 131, 11, 142, ...), which repeats only every 251
    // bytes, never at a power-of-two stride, so a digest that skipped or reread a piece would not
    // match SignatureFileOf's.
    for (std::size_t i = 0; i < 3 * 1024 * 1024 + 17; ++i) component += static_cast<char>(i * 131 % 251);
    WriteWholeFile(At("plx.exe"), component);
    // These bytes hold no version resource, so this file's verify output has a bare version line.
    WriteWholeFile(At("InstPLXRIcon.exe"), "MZ installer");

    // IssuedBefore is only asserted false, so the time written may equal either bound: it must lie
    // in [before, after], inclusive.
    const std::string before = Now();
    const ProgramRun sign = Run({"sign", VORL_TEST_SIGNING_KEY, At("plx.exe"), At("InstPLXRIcon.exe")});
    const std::string after = Now();
    ASSERT_EQ(sign.exitCode, 0) << sign.err;
    EXPECT_EQ(sign.out, At("plx.exe") + ".sig written\n" + At("InstPLXRIcon.exe") + ".sig written\n");
    const SignatureFile written = ParseSignatureFile(ReadWholeFile(At("plx.exe.sig")));
    EXPECT_EQ(written.version, "1.0.0.14");
    EXPECT_FALSE(IssuedBefore(written.issued, before)) << written.issued << " signed at " << before;
    EXPECT_FALSE(IssuedBefore(after, written.issued)) << written.issued << " signed by " << after;
    // Only the lines before "issued " are compared with SignatureFileOf's output for the same
    // bytes, because the time of signing differs from run to run.
    EXPECT_EQ(FileAndVersion(ReadWholeFile(At("plx.exe.sig"))), FileAndVersion(SignatureFileOf("plx.exe", component)));
    EXPECT_EQ(ParseSignatureFile(ReadWholeFile(At("InstPLXRIcon.exe.sig"))).issued, written.issued);

    struct Case { std::vector<std::string> args; std::string out; };
    const Case cases[] = {
        {{"verify", At("plx.exe")},
         "plx.exe is signed by the publisher\nversion 1.0.0.14\nissued " + written.issued + "\n"},
        {{"verify", At("InstPLXRIcon.exe"), "--key", TestPublicKey()},
         "InstPLXRIcon.exe is signed by the key in " + TestPublicKey() + "\nversion\nissued " + written.issued + "\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// The build string the updater itself reads, trimmed as it trims it.
TEST_F(VorlnetSign, NamesTheBuildAsTheUpdaterReadsIt) {
    struct Case { std::string file; std::string image; std::string version; };
    // The expected versions include a suffix kept after a blank, a non-ASCII letter re-encoded
    // from UTF-16 to UTF-8 (U+00EA becomes C3 AA), and three files that come out with no version,
    // one of them not a program at all.
    const Case cases[] = {
        {"plx.exe", Fixture("trailing_blank.dll"), "1.0.0.15"},
        {"tkr.exe", Fixture("beta.dll"), "1.0.0.16 Beta"},
        {"dv.exe", WithFileVersion(u"B\u00eata 1.0"), "B\xC3\xAAta 1.0"},
        {"plxdll.dll", Fixture("empty_version.dll"), ""},
        {"us.dll", Fixture("us_english.dll"), ""},
        {"notes.txt", "no version here", ""},
    };
    std::vector<std::string> args = {"sign", VORL_TEST_SIGNING_KEY};
    for (const Case& c : cases) {
        WriteWholeFile(At(c.file), c.image);
        args.push_back(At(c.file));
    }
    const ProgramRun sign = Run(args);
    ASSERT_EQ(sign.exitCode, 0) << sign.err;
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSignatureFile(ReadWholeFile(At(c.file + ".sig"))).version, c.version) << c.file;
        const ProgramRun verify = Run({"verify", At(c.file)});
        EXPECT_EQ(verify.exitCode, 0) << verify.err;
        // verify must print the same version between the signer line and the issued line, in the
        // form VersionLine gives it.
        EXPECT_NE(verify.out.find("\n" + VersionLine(c.version) + "\nissued "), std::string::npos) << verify.out;
    }
}

// A clock set back would sign a new build as older than the one it replaces; a signature file
// this vorlnet cannot read says nothing of when it was made.
TEST_F(VorlnetSign, NeverWritesAnOlderTimeOfSigningOverANewerOne) {
    WriteWholeFile(At("plx.exe"), "MZ the next build");
    // A time of signing far past any run of this test, so an existing file that carries it is
    // always later than now.
    const std::string later = "2999-12-31T23:59:59Z";
    struct Case { std::string what; std::string existing; bool replaced; };
    // Earlier and equal times, and files with no readable time, are replaced; a later time stays
    // even when the file names another file and signer. The same-second case reads Now() here,
    // before the run, so the run's own time is that second or later.
    const Case cases[] = {
        {"signed earlier", SignatureFileOf("plx.exe", "MZ the last build", Signer::TestKey, {"1.0.0.15", "2026-01-01T00:00:00Z"}), true},
        {"signed in the same second", SignatureFileOf("plx.exe", "MZ the last build", Signer::TestKey, {"1.0.0.15", Now()}), true},
        {"in the earlier three-line form", "file plx.exe\nsha256 " + std::string(64, '0') + "\nsignature " +
                                               std::string(86, 'A') + "==\n", true},
        {"malformed", "not a signature file\n", true},
        {"signed later", SignatureFileOf("plx.exe", "MZ the last build", Signer::TestKey, {"1.0.0.15", later}), false},
        {"another file's, signed later", SignatureFileOf("tkr.exe", "MZ", Signer::Untrusted, {"", later}), false},
    };
    for (const Case& c : cases) {
        WriteWholeFile(At("plx.exe.sig"), c.existing);
        const std::string now = Now();
        const ProgramRun sign = Run({"sign", VORL_TEST_SIGNING_KEY, At("plx.exe")});
        const std::string written = ReadWholeFile(At("plx.exe.sig"));
        if (c.replaced) {
            EXPECT_EQ(sign.exitCode, 0) << c.what << "\n" << sign.err;
            // A nullopt from SignatureRefusal means the written file checks out for the new bytes
            // under the test key's public half.
            EXPECT_EQ(SignatureRefusal("plx.exe", DigestOf("MZ the next build"), written,
                                       ReadPrivateKey(ReadWholeFile(VORL_TEST_SIGNING_KEY)).publicKey),
                      std::nullopt) << c.what;
            continue;
        }
        EXPECT_EQ(sign.exitCode, 1) << c.what;
        EXPECT_EQ(written, c.existing) << c.what;
        // The message gives the existing time, then the current one in parentheses. The 20
        // characters after this prefix are that time, in the form YYYY-MM-DDTHH:MM:SSZ, and it
        // must not be before the now taken ahead of the run.
        const std::string refusal = At("plx.exe.sig") + " was issued at " + later + ", later than now (";
        EXPECT_TRUE(sign.err.starts_with(refusal)) << c.what << "\n" << sign.err;
        EXPECT_TRUE(sign.err.ends_with("): is the clock set back? A signature is not replaced by an older one.\n"))
            << sign.err;
        EXPECT_FALSE(IssuedBefore(sign.err.substr(refusal.size(), 20), now)) << sign.err;
    }
}

TEST_F(VorlnetSign, VerifySaysWhyAFileIsNotSigned) {
    WriteWholeFile(At("plx.exe"), "MZ the published build");
    WriteWholeFile(At("tkr.exe"), "MZ another");
    // tkr.exe.sig holds a signature made for plx.exe, so the name it carries is not the file's.
    WriteWholeFile(At("tkr.exe.sig"), SignatureFileOf("plx.exe", "MZ another"));
    WriteWholeFile(At("dv.exe"), "MZ dv");
    // Signed with the untrusted key: the file is readable, but its signature fails both against
    // the publisher and against the test key's public half.
    WriteWholeFile(At("dv.exe.sig"), SignatureFileOf("dv.exe", "MZ dv", Signer::Untrusted));
    WriteWholeFile(At("plxdll.dll"), "MZ changed");
    // Signed over other bytes than the file now holds, so the digest in the .sig is not the
    // file's.
    WriteWholeFile(At("plxdll.dll.sig"), SignatureFileOf("plxdll.dll", "MZ signed"));
    WriteWholeFile(At("old.exe"), "MZ old");
    const std::string oldSignature = SignatureFileOf("old.exe", "MZ old");
    // Cutting from "version" to "sha256 " drops the version and issued lines, which leaves the
    // file, sha256 and signature lines of the earlier form.
    WriteWholeFile(At("old.exe.sig"), oldSignature.substr(0, oldSignature.find("version")) +
                                          oldSignature.substr(oldSignature.find("sha256 ")));
    struct Case { std::vector<std::string> args; int exitCode; std::string err; };
    // A private key given to --key is refused with the command that derives its public half. A
    // --key without a value and a verify without a file are usage errors, exit code 2.
    const Case cases[] = {
        {{"verify", At("plx.exe")}, 1, "plx.exe is not signed by the publisher (there is no plx.exe.sig beside it)\n"},
        {{"verify", At("tkr.exe")}, 1, "tkr.exe is not signed by the publisher (tkr.exe.sig is the signature of plx.exe)\n"},
        {{"verify", At("dv.exe")}, 1, "dv.exe is not signed by the publisher (the signature does not match)\n"},
        {{"verify", At("dv.exe"), "--key", TestPublicKey()}, 1,
         "dv.exe is not signed by the key in " + TestPublicKey() + " (the signature does not match)\n"},
        {{"verify", At("plxdll.dll")}, 1,
         "plxdll.dll is not signed by the publisher (its SHA-256 is not the one plxdll.dll.sig was made for)\n"},
        {{"verify", At("old.exe")}, 1,
         "old.exe is not signed by the publisher (old.exe.sig is malformed: it is in the earlier three-line form, "
         "without the version and time of signing this program requires)\n"},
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

// Nothing is written unless every file can be signed: a release is never left half signed.
TEST_F(VorlnetSign, SignRefusesWhatItCannotSign) {
    WriteWholeFile(At("plx.exe"), "MZ");
    WriteWholeFile(At("a b.exe"), "MZ");
    WriteWholeFile(At("tab.exe"), WithFileVersion(u"1.0\t0.15"));
    // 0xD800 is a high surrogate with no low one after it, so this version cannot be turned into
    // UTF-8.
    WriteWholeFile(At("half.exe"), WithFileVersion(u"1.0.0.1\xD800"));
    struct Case { std::vector<std::string> args; int exitCode; std::string err; };
    // plx.exe alone could be signed; naming it before a bad file shows that the bad file stops it
    // too, as the check after the loop confirms.
    const Case cases[] = {
        {{"sign", TestPublicKey(), At("plx.exe")}, 1,
         TestPublicKey() + ": The file holds a public key; signing needs the private key.\n"},
        {{"sign", VORL_TEST_SIGNING_KEY, At("plx.exe"), At("a b.exe")}, 1,
         "\"a b.exe\" cannot be named in a signature file, whose names are 1 to 255 characters of printable ASCII "
         "without blanks or slashes\n"},
        {{"sign", VORL_TEST_SIGNING_KEY, At("plx.exe"), At("tab.exe")}, 1,
         At("tab.exe") + " cannot be signed: its FileVersion holds the control character U+0009, which a signature "
                         "file cannot carry\n"},
        {{"sign", VORL_TEST_SIGNING_KEY, At("half.exe")}, 1,
         At("half.exe") + " cannot be signed: its FileVersion holds half of a surrogate pair alone (U+D800), which "
                          "UTF-8 cannot carry\n"},
        {{"sign", VORL_TEST_SIGNING_KEY}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        if (c.exitCode == 2) EXPECT_TRUE(run.err.starts_with("usage: vorlnet sign")) << run.err;
        else EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.args.back();
    }
    // No .sig may exist for any of the four files, including plx.exe, which was valid in every
    // case that named it.
    for (const std::string file : {"plx.exe", "a b.exe", "tab.exe", "half.exe"})
        EXPECT_FALSE(fs::exists(At(file + ".sig"))) << file;
    // A file that cannot be read: the system's message, as the updater words it.
    const ProgramRun missing = Run({"sign", VORL_TEST_SIGNING_KEY, At("missing.exe")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("Cannot open file \"")) << missing.err;
}

}  // namespace
