#pragma once
// What a test looks for after a download: temporary files the program left in a prefix.
#include <filesystem>
#include <string>
#include <vector>

// Every file below <prefix>/temp (on Windows: below the system's temporary folder's vorl-updater)
// but the locks that mark the folders of running processes.
std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& prefix);
