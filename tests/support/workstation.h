#pragma once
// The workstation a test lays out for the program: the current user's settings, given as the text
// the registry editor exports, wherever the platform keeps them.
#include <optional>
#include <string>
#include <string_view>

#include "support/environment.h"

class TempPrefix;

// Makes the settings the program reads exactly what regText holds, as a fresh workstation with
// only these keys and values would have them. regText is a registry export ("Windows Registry
// Editor Version 5.00", keys under HKEY_CURRENT_USER) in UTF-8 or UTF-16LE.
// Linux: the text becomes the prefix's hkcu.reg, byte for byte, which the stand-ins read.
// Windows: its keys and values go into the current user's real registry. Only the keys the program
// reads may appear (see ForgetSettings); anything else, or text that does not parse, throws
// std::runtime_error, so that no test writes what no test clears.
void WriteSettings(const TempPrefix& prefix, std::string_view regText);

// The settings the program keeps for the current user, as the registry editor exports them
// (UTF-16LE with its byte-order mark, CR LF line ends, keys in the order they were made), so a test
// reads what the program stored the same way on every platform.
// Linux: the prefix's hkcu.reg as the program left it, byte for byte ("" when there is none).
// Windows: the keys and values WriteSettings may write, read from the current user's real
// registry and exported in the same form.
std::string ReadSettings(const TempPrefix& prefix);

// A text as a string value of the export, quoted and escaped: "D:\\dl" for D:\dl.
std::string RegString(std::u16string_view text);

// Windows: removes every setting WriteSettings may write from the current user's registry (the
// program's own key, and the browser's link colours the about box reads), and the machine's record
// of what the install helper installed. Nothing on Linux, where both live in the test's own prefix.
void ForgetSettings();

// The machine's record of what the install helper installed (HKLM\Software\vorl\Updater) is gone:
// the prefix's hklm.reg here, the key itself on Windows.
void ForgetMachineRecord(const TempPrefix& prefix);

// The computer name the program asks the system for is name while the object lives; the name the
// workstation had comes back afterwards.
// Linux: COMPUTERNAME, which the stand-in reads before the host name.
// Windows: the name is fixed when the system starts (GetComputerNameW gives the name established
// then; a new one takes effect at the next restart), so a test cannot rename the workstation and
// Possible() says so. Wine answers GetComputerNameW from the running name in the volatile key
// HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\ComputerName\ActiveComputerName on every
// call (it copies the host's name there when its server starts): under wine the name goes there,
// and the host's own name is never touched.
class ComputerNamed {
public:
    explicit ComputerNamed(const std::string& name);
    ~ComputerNamed();
    ComputerNamed(const ComputerNamed&) = delete;
    ComputerNamed& operator=(const ComputerNamed&) = delete;

    static bool Possible();

private:
    std::optional<std::u16string> old_;        // Windows: the running name before
    std::optional<ChangedVariable> variable_;  // Linux: the variable the stand-in reads
};

// The name for as long as the result lives, where the system lets a test give one (Possible); the
// workstation keeps its own elsewhere, for the tests whose checks do not depend on it there.
std::optional<ComputerNamed> NamedWherePossible(const std::string& name);
