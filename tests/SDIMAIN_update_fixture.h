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
    void PublishSigned(const std::string& name, const std::string& bytes) {
        Publish(name, bytes);
        Publish(name + ".sig", SignatureFileOf(name, bytes));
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

    // The copy script the command waited for. The Linux command processor's trace must say the
    // copy went well; Windows' keeps none, and the tests read the file it replaced.
    void WaitForCopy() {
        [[maybe_unused]] const std::string trace = WaitForScripts(prefix_, 1);
#ifndef _WIN32
        EXPECT_NE(trace.find("\tok\n"), std::string::npos) << trace;
#endif
    }

    NginxPeer server_;
    DriveCFiles driveC_{prefix_};
    const std::optional<ComputerNamed> name_ = NamedWherePossible("WORKSTATION7");
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};
};
