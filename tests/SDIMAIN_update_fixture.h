#pragma once
// The workstation of the update tests: the download folder on drive D:, components installed on
// drive C:, and the update server the program is pointed at.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/strutils.h"
#include "base/ustring.h"
#include "peers/nginx.h"
#include "support/drive_c.h"
#include "support/environment.h"
#include "support/signatures.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

inline const std::string kUpdateFolder = "/dmdocuments/tkrplxupdate/";

inline std::string DemoFile(const std::string& build, const std::string& file) {
    return ReadWholeFile(std::filesystem::path(VORL_DEMO_DIR) / build / file);
}

class Update : public PrefixTest {
protected:
    void SetUp() override {
        PointAt(server_.Url(kUpdateFolder));
        UseDownloadFolder(u"Downloads");
        std::filesystem::create_directories(Downloads());
    }

    void PointAt(const std::string& url) { updateUrl_.Set(url); }
    // The download folder: rest below drive D:.
    void UseDownloadFolder(std::u16string_view rest) {
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=" + RegString(prefix_.WindowsPath('d', rest)) + "\r\n");
    }
    void Publish(const std::string& name, const std::string& bytes) { server_.Serve(kUpdateFolder.substr(1) + name, bytes); }
    // A component as the publisher puts it in the update folder: with its signature beside it.
    void PublishSigned(const std::string& name, const std::string& bytes, const SignedAs& as = {}) {
        Publish(name, bytes);
        Publish(name + ".sig", SignatureFileOf(name, bytes, Signer::TestKey, as));
    }
    std::filesystem::path Installed(const std::string& file) { return driveC_.Path("Program Files (x86)/vorl/" + file); }
    void Install(const std::string& file, const std::string& bytes) { driveC_.Write("Program Files (x86)/vorl/" + file, bytes); }
    void InstallFixture(const std::string& file, const char* fixture) {
        Install(file, ReadWholeFile(std::filesystem::path(VORL_FIXTURES_DIR) / fixture));
    }
    std::filesystem::path Downloads() { return prefix_.Drive('d') / "Downloads"; }
    // The program's name of a file below drive D:, as a script holds it and as a log line shows it.
    std::string OnD(std::u16string_view rest) const { return ToUtf8(prefix_.WindowsPath('d', rest)); }
    std::string LoggedOnD(std::u16string_view rest) const { return EscapeForLine(prefix_.WindowsPath('d', rest)); }

    // The shell's log: the elevated start of the install helper, one line each.
    std::string ShellLog() const { return ReadWholeFile(prefix_.path() / "shell.log"); }

    NginxPeer server_;
    DriveCFiles driveC_{prefix_};
    const std::optional<ComputerNamed> name_ = NamedWherePossible("WORKSTATION7");
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};
};
