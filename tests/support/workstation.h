#pragma once
// The workstation a test lays out for the program: the current user's settings, given as the text
// the registry editor exports, wherever the platform keeps them.
#include <string>
#include <string_view>

class TempPrefix;

// Makes the settings the program reads exactly what regText holds, as a fresh workstation with
// only these keys and values would have them. regText is a registry export ("Windows Registry
// Editor Version 5.00", keys under HKEY_CURRENT_USER) in UTF-8 or UTF-16LE.
// Linux: the text becomes the prefix's hkcu.reg, byte for byte, which the stand-ins read.
// Windows: its keys and values go into the current user's real registry. Only the keys the program
// reads may appear (see ForgetSettings); anything else, or text that does not parse, throws
// std::runtime_error, so that no test writes what no test clears.
void WriteSettings(const TempPrefix& prefix, std::string_view regText);

// A text as a string value of the export, quoted and escaped: "D:\\dl" for D:\dl.
std::string RegString(std::u16string_view text);

// Windows: removes every setting WriteSettings may write from the current user's registry (the
// program's own key, and the browser's link colours the about box reads). Nothing on Linux, where
// the settings live in the test's own prefix.
void ForgetSettings();
