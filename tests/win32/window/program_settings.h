#pragma once
// The program's settings in the real registry of the current user, as a test lays them out before
// the main window reads them: every test that starts the program sends mail to loopback only.
#include <string>

// A text value under HKEY_CURRENT_USER\Software\TallmerePLX\FilePaths.
void SetProgramSetting(const wchar_t* name, const std::wstring& value);
// "SMTPHost" = "127.0.0.1": a crash report never leaves this machine.
void MailToLoopback();
