#include "platform/temp_folders.h"

#include "platform/win32/wide.h"

namespace platform::temp_folders {

namespace {

using win32::FromWide;
using win32::UniqueHandle;
using win32::Wide;

constexpr const char16_t* kLockName = u"lock";

// The lock file is held open without any sharing; the system closes it however the process ends.
class HandleLock : public FolderLock {
public:
    explicit HandleLock(HANDLE handle) : handle_(handle) {}

private:
    UniqueHandle handle_;
};

ULONGLONG Value(const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

// Calls visit(path, isFolder) for every entry of folder but "." and "..".
template <typename Visit>
void ForEachEntry(UStringView folder, Visit visit) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileW(Wide(Inside(folder, u"*")).c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            visit(Inside(folder, FromWide(name.c_str())), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
}

}  // namespace

UString Root() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring root(buffer, length);
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    return FromWide((root + L"vorl-updater\\").c_str());
}

void MakeRoot(UStringView root) { ::CreateDirectoryW(Wide(root).c_str(), nullptr); }

std::vector<UString> FoldersIn(UStringView root) {
    std::vector<UString> folders;
    ForEachEntry(root, [&](const UString& path, bool folder) {
        if (folder) folders.push_back(path);
    });
    return folders;
}

UString Inside(UStringView folder, UStringView name) {
    UString path(folder);
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    return path + UString(name);
}

unsigned long ProcessNumber() { return ::GetCurrentProcessId(); }

// Only a lock nobody holds can be opened: its owner keeps it open without sharing.
LockState LockOf(UStringView folder) {
    const UniqueHandle lock(::CreateFileW(Wide(Inside(folder, kLockName)).c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (lock) return LockState::Free;
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? LockState::Missing : LockState::Held;
}

bool UnchangedFor(UStringView folder, std::chrono::seconds age) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(folder).c_str(), GetFileExInfoStandard, &data)) return false;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // In 100-nanosecond units.
    return Value(now) - Value(data.ftLastWriteTime) > static_cast<ULONGLONG>(age.count()) * 10'000'000ull;
}

void RemoveTree(UStringView folder) {
    ForEachEntry(folder, [](const UString& path, bool inner) {
        if (inner) RemoveTree(path);
        else ::DeleteFileW(Wide(path).c_str());
    });
    ::RemoveDirectoryW(Wide(folder).c_str());
}

// The lock is made in the folder with no sharing at all, so a sweep cannot open it while the
// process lives; between the two a sweep sees a young folder without a lock and leaves it alone.
std::unique_ptr<FolderLock> MakeLockedFolder(UStringView folder) {
    if (!::CreateDirectoryW(Wide(folder).c_str(), nullptr)) return nullptr;
    UniqueHandle lock(::CreateFileW(Wide(Inside(folder, kLockName)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (lock) return std::make_unique<HandleLock>(lock.Release());
    RemoveTree(folder);
    return nullptr;
}

bool LockInPlace(UStringView folder) {
    return ::GetFileAttributesW(Wide(Inside(folder, kLockName)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform::temp_folders
