#include "program_settings.h"

#include <stdexcept>

#include "platform/win32/windows_api.h"

void SetProgramSetting(const wchar_t* name, const std::wstring& value) {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\TallmerePLX\\FilePaths", name, REG_SZ, value.c_str(), bytes) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot write a setting of the program");
}

void MailToLoopback() { SetProgramSetting(L"SMTPHost", L"127.0.0.1"); }
