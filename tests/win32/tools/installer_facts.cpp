// installer_facts: what an installation left, read back through the system's own calls, for the
// installer's test (installer_test.sh). Each fact is printed on a line of its own, in UTF-8.
//   installer_facts shortcut LINK   what the shortcut starts, as the shell reads it:
//                                   "target PATH", "folder PATH", "arguments TEXT"
//   installer_facts values KEY      the values of a registry key (HKLM\... or HKCU\..., as a 32-bit
//                                   program sees it), "NAME=VALUE" sorted by name, numbers in
//                                   decimal; exits 1 when the key does not exist
//   installer_facts security PATH   the file's or folder's security descriptor as the system gives
//                                   it back: "owner SID", "dacl protected" or "dacl inherits",
//                                   then one line an entry, in order, "allow|deny|type N SID MASK
//                                   FLAGS" (mask and flags in hexadecimal, as 0x0012abcd 0x13)
//   installer_facts in-use FILE     exits 0 when another process holds the file so that it cannot
//                                   be opened for writing, 1 otherwise
//   installer_facts run COMMAND     starts the command line as it is written (an entry's
//                                   UninstallString, say: wine would quote an argument such as
//                                   "_?=C:\Program Files"), waits for it and every process it
//                                   starts (an uninstaller goes on in a copy of itself), and exits
//                                   with the status of the one it started
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

int Shortcut(const wchar_t* link) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    IShellLinkW* shortcut = nullptr;
    IPersistFile* file = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shortcut))) &&
        SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link, STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, arguments[1024] = {};
        shortcut->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        shortcut->GetWorkingDirectory(folder, MAX_PATH);
        shortcut->GetArguments(arguments, 1024);
        std::printf("target %s\nfolder %s\narguments %s\n", Utf8(target).c_str(), Utf8(folder).c_str(),
                    Utf8(arguments).c_str());
        status = 0;
    } else {
        std::fprintf(stderr, "cannot read the shortcut %s\n", Utf8(link).c_str());
    }
    if (file) file->Release();
    if (shortcut) shortcut->Release();
    CoUninitialize();
    return status;
}

int Values(const std::wstring& key) {
    const size_t slash = key.find(L'\\');
    const std::wstring rootName = key.substr(0, slash);
    const HKEY root = rootName == L"HKLM" ? HKEY_LOCAL_MACHINE : rootName == L"HKCU" ? HKEY_CURRENT_USER : nullptr;
    HKEY opened = nullptr;
    if (!root || slash == std::wstring::npos ||
        RegOpenKeyExW(root, key.substr(slash + 1).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return 1;
    std::vector<std::string> lines;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        BYTE data[65536];
        DWORD nameLength = 16384, type = 0, size = sizeof data;
        if (RegEnumValueW(opened, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        std::string value;
        if (type == REG_DWORD && size == sizeof(DWORD)) {
            DWORD number = 0;
            std::memcpy(&number, data, sizeof number);
            value = std::to_string(number);
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
            std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
            value = Utf8(text.substr(0, text.find(L'\0')));
        } else {
            value = "(type " + std::to_string(type) + ")";
        }
        lines.push_back(Utf8(std::wstring(name, nameLength)) + "=" + value);
    }
    RegCloseKey(opened);
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return 0;
}

std::string SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text)) return "(none)";
    const std::string out = Utf8(text);
    LocalFree(text);
    return out;
}

std::string AceLine(const ACE_HEADER& header) {
    // The allow and deny entries share their layout: the mask, then the SID.
    const auto& entry = reinterpret_cast<const ACCESS_ALLOWED_ACE&>(header);
    const bool known = header.AceType == ACCESS_ALLOWED_ACE_TYPE || header.AceType == ACCESS_DENIED_ACE_TYPE;
    char line[96];
    if (!known) {
        std::snprintf(line, sizeof line, "type %u", header.AceType);
        return line;
    }
    std::snprintf(line, sizeof line, " 0x%08lx 0x%02x", static_cast<unsigned long>(entry.Mask), header.AceFlags);
    return std::string(header.AceType == ACCESS_ALLOWED_ACE_TYPE ? "allow " : "deny ") +
           SidText(const_cast<DWORD*>(&entry.SidStart)) + line;
}

int Security(const wchar_t* path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoW(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                               &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot read the security of %s: error %lu\n", Utf8(path).c_str(), status);
        return 1;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    std::printf("owner %s\ndacl %s\n", SidText(owner).c_str(), control & SE_DACL_PROTECTED ? "protected" : "inherits");
    for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (GetAce(dacl, index, &entry)) std::printf("%s\n", AceLine(*static_cast<ACE_HEADER*>(entry)).c_str());
    }
    LocalFree(descriptor);
    return 0;
}

int InUse(const wchar_t* file) {
    const HANDLE handle = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return 1;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1;
}

// The processes a started one starts belong to its job too.
int Run(const wchar_t* commandLine) {
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job || !CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", Utf8(commandLine).c_str());
        return 255;
    }
    const bool inJob = AssignProcessToJobObject(job, process.hProcess) != FALSE;
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    for (JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
         inJob && QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr) &&
         accounting.ActiveProcesses > 0;)
        Sleep(50);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    if (!inJob) {
        std::fprintf(stderr, "cannot follow the processes %s starts\n", Utf8(commandLine).c_str());
        return 255;
    }
    return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring what = argc == 3 ? argv[1] : L"";
    if (what == L"shortcut") return Shortcut(argv[2]);
    if (what == L"values") return Values(argv[2]);
    if (what == L"security") return Security(argv[2]);
    if (what == L"in-use") return InUse(argv[2]);
    if (what == L"run") return Run(argv[2]);
    std::fprintf(stderr, "usage: installer_facts shortcut LINK | values KEY | security PATH | in-use FILE | run COMMAND\n");
    return 2;
}
