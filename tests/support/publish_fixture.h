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
        SetEnv("VORL_FTP_HOST", "127.0.0.1");
    }
    void TearDown() override {
        name_.reset();
        for (const char* name : {"VORL_FTP_HOST", "VORL_FTP_PORT", "VORL_UPDATE_URL"}) UnsetEnv(name);
    }

    void Workstation(const char* name, std::uint16_t ftpPort) {
        name_.reset();
        name_.emplace(name);
        SetEnv("VORL_FTP_PORT", std::to_string(ftpPort));
    }
    std::filesystem::path Here() const { return prefix_.Drive('c') / "work"; }

private:
    std::optional<ComputerNamed> name_;
};
