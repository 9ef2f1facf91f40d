#pragma once
// The workstation of the publishing tests: its current folder a folder of the test's own, its
// settings and its FTP and update addresses pointed at loopback, and its computer name the test's.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"

class Publish : public PrefixTest {
protected:
    void SetUp() override {
        // The publisher's workstation is told by its name.
        if (!ComputerNamed::Possible()) GTEST_SKIP() << "this system cannot rename the workstation while it runs";
        WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=\"D:\\\\Downloads\"\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
        ftpHost_.Set("127.0.0.1");
    }

    void Workstation(const char* name, std::uint16_t ftpPort) {
        name_.reset();
        name_.emplace(name);
        ftpPort_.Set(std::to_string(ftpPort));
    }
    std::filesystem::path Here() const { return prefix_.Drive('c') / "work"; }

    ChangedVariable ftpHost_{"VORL_FTP_HOST"};
    ChangedVariable ftpPort_{"VORL_FTP_PORT"};
    ChangedVariable updateUrl_{"VORL_UPDATE_URL"};

private:
    std::optional<ComputerNamed> name_;
};
