#pragma once
// A fresh prefix folder for one test: VORL_PREFIX points at it while the object lives, and the
// folder is removed afterwards, so tests never touch the user's own prefix or each other's. On
// Windows, where the program's settings are in the real registry, they are cleared before and after.
// The prefix's machine has no desktop (VORL_DESKTOP=none): the shell starts no browser, folder
// window or Windows program for a test, only its command scripts.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/environment.h"

class TempPrefix {
public:
    TempPrefix();
    ~TempPrefix();
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // <prefix>/drive_<letter>, created.
    std::filesystem::path Drive(char letter) const;
    // How the program names a file below Drive(letter): "X:\\rest" here, where the stand-ins map
    // drive letters into the prefix; the folder's own full path on Windows, whose drives are real.
    std::u16string WindowsPath(char letter, std::u16string_view rest) const;

private:
    std::filesystem::path path_;
    ChangedVariable variable_;
    ChangedVariable noDesktop_{"VORL_DESKTOP", "none"};
};

// Base for tests that need a prefix of their own.
class PrefixTest : public ::testing::Test {
protected:
    TempPrefix prefix_;
};

// The process's current folder, made if missing, for as long as the object lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
