// The current user's hive is the file <prefix>/hkcu.reg, the machine's <prefix>/hklm.reg. Each
// call reads the file afresh, so several processes share one registry. A change is made under an
// exclusive lock on the file's name followed by ".lock" and lands by renaming a complete new file
// over the old one: a reader never sees half a file and needs no lock. Nothing here tells an
// administrator from a user: every process may change the machine's hive.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/unique_fd.h"
#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_parse.h"
#include "platform/regfile/reg_write.h"
#include "platform/system_error.h"

namespace platform::registry {

namespace {

namespace fs = std::filesystem;

// A hive's file in the prefix, and the root its sections name.
struct HiveFile {
    const char* name;
    const regfile::RootKey& root;
};

HiveFile FileOf(Hive hive) {
    if (hive == Hive::LocalMachine) return {"hklm.reg", regfile::kLocalMachine};
    return {"hkcu.reg", regfile::kCurrentUser};
}
// Far beyond what the program stores; a bigger file is not ours and is not loaded into memory.
constexpr std::size_t kMaxHiveFileSize = std::size_t{64} << 20;

// A writer's new file is the hive's name, this, and six characters of mkostemp's choosing: a name
// nobody else gives a file.
constexpr std::string_view kTempMark = ".new-";
constexpr std::string_view kTempSuffix = "XXXXXX";

// A failure of the file system, reported to the caller as ERROR_ACCESS_DENIED.
struct IoFailure {};

// Held while it lives. Closing the descriptor releases the lock, also when the process dies.
class WriterLock {
public:
    explicit WriterLock(const fs::path& file)
        : fd_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (!fd_) throw IoFailure{};
        while (::flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) throw IoFailure{};
        }
    }

private:
    UniqueFd fd_;
};

// A new file beside its target, removed unless it replaces the target.
class TempFile {
public:
    explicit TempFile(const fs::path& target)
        : path_(target.string() + std::string(kTempMark) + std::string(kTempSuffix)), fd_(::mkostemp(path_.data(), O_CLOEXEC)) {
        if (!fd_) throw IoFailure{};
    }
    ~TempFile() {
        if (!replaced_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(std::span<const std::byte> bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) throw IoFailure{};
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }

    void Replace(const fs::path& target) {
        // close() can report a write that never reached the disk.
        if (::fsync(fd_.get()) != 0 || ::close(fd_.Release()) != 0) throw IoFailure{};
        if (::rename(path_.c_str(), target.c_str()) != 0) throw IoFailure{};
        replaced_ = true;
    }

private:
    std::string path_;
    UniqueFd fd_;
    bool replaced_ = false;
};

void ThrowTooLarge(const fs::path& file) {
    throw ERegistryException(Format(u"Registry file \"%s\" is larger than %d bytes",
                                    {FromUtf8(file.string()), static_cast<std::int64_t>(kMaxHiveFileSize)}));
}

// A file that is there but cannot be read must not pass for an empty registry: the defaults would
// apply silently, and the next change would fail for reasons nobody is told.
[[noreturn]] void ThrowUnreadable(const fs::path& file, int error) {
    throw ERegistryException(Format(u"Registry file \"%s\" cannot be read: %s",
                                    {FromUtf8(file.string()), SystemErrorText(error)}));
}

// The file's bytes, or nothing when there is no file yet.
std::optional<std::vector<std::byte>> ReadHiveBytes(const fs::path& file) {
    const UniqueFd fd = OpenRegularFile(file);
    if (!fd) {
        if (errno == ENOENT) return std::nullopt;
        ThrowUnreadable(file, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) ThrowUnreadable(file, errno);
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxHiveFileSize) ThrowTooLarge(file);
    std::vector<std::byte> bytes;
    std::byte buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowUnreadable(file, errno);
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxHiveFileSize) ThrowTooLarge(file);
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

regfile::Hive LoadHive(const fs::path& file, const regfile::RootKey& root) {
    const auto bytes = ReadHiveBytes(file);
    if (!bytes) return {};
    try {
        return regfile::Parse(*bytes, root);
    } catch (const regfile::ParseError& error) {
        throw ERegistryException(
            Format(u"Registry file \"%s\" is damaged at line %d: %s",
                   {FromUtf8(file.string()), static_cast<std::int64_t>(error.Line()), error.Problem()}));
    }
}

// The temporary files of writers that died before their rename (killed, or the machine went down).
// Only a writer holding the lock has a temporary file, so under the lock every one found is dead.
void RemoveDeadWritersFiles(const fs::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTempSuffix.size() && name.starts_with(prefix)) ::unlink(entry.path().c_str());
    }
}

void StoreHive(const fs::path& file, const regfile::Hive& hive, const regfile::RootKey& root) {
    RemoveDeadWritersFiles(file);
    TempFile temp(file);
    temp.Write(regfile::Write(hive, root));
    temp.Replace(file);
    // The rename itself reaches the disk with the folder; the change is in place either way.
    const UniqueFd folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) ::fsync(folder.get());
}

// Runs inspect(hive) on the current content.
template <typename Inspect>
long ReadHive(Hive which, Inspect inspect) {
    try {
        const HiveFile file = FileOf(which);
        const regfile::Hive hive = LoadHive(Prefix() / file.name, file.root);
        return inspect(hive);
    } catch (const IoFailure&) {
        return ERROR_ACCESS_DENIED;
    }
}

// Runs change(hive, changed) on the current content under the writer lock, and stores the hive
// when the change succeeded and changed something.
template <typename Change>
long ChangeHive(Hive which, Change change) {
    try {
        const HiveFile hiveFile = FileOf(which);
        const fs::path file = Prefix() / hiveFile.name;
        const WriterLock lock(file);
        regfile::Hive hive = LoadHive(file, hiveFile.root);
        bool changed = false;
        const long status = change(hive, changed);
        if (status == ERROR_SUCCESS && changed) StoreHive(file, hive, hiveFile.root);
        return status;
    } catch (const IoFailure&) {
        return ERROR_ACCESS_DENIED;
    }
}

// The path of subKey below base, or nothing when that is no usable path.
std::optional<UString> JoinPath(UString path, UStringView subKey) {
    if (!path.empty() && !subKey.empty()) path += u'\\';
    path += subKey;
    // A leading "\" on subKey shows up as an empty name here.
    if (regfile::KeyPathProblem(path)) return std::nullopt;
    return path;
}

long Exists(Hive hive, const UString& path) {
    return ReadHive(hive, [&](const regfile::Hive& content) { return content.Find(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
}

long Create(Hive hive, UString base, UStringView subKey, KeyPtr& result) {
    const auto path = JoinPath(std::move(base), subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    // Most keys exist already; finding them takes no lock and writes nothing.
    long status = Exists(hive, *path);
    if (status == ERROR_FILE_NOT_FOUND) {
        status = ChangeHive(hive, [&](regfile::Hive& content, bool& changed) {
            changed = content.Create(*path);
            return ERROR_SUCCESS;
        });
    }
    if (status == ERROR_SUCCESS) result = std::make_unique<Key>(*path, hive);
    return status;
}

long Open(Hive hive, UString base, UStringView subKey, KeyPtr& result) {
    const auto path = JoinPath(std::move(base), subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    const long status = Exists(hive, *path);
    if (status == ERROR_SUCCESS) result = std::make_unique<Key>(*path, hive);
    return status;
}

}  // namespace

long CreateKey(const Key* parent, UStringView subKey, KeyPtr& result) {
    return parent ? Create(parent->InHive(), parent->Path(), subKey, result) : Create(Hive::CurrentUser, {}, subKey, result);
}

long OpenKey(const Key* parent, UStringView subKey, KeyPtr& result) {
    return parent ? Open(parent->InHive(), parent->Path(), subKey, result) : Open(Hive::CurrentUser, {}, subKey, result);
}

long CreateKey(Hive hive, UStringView subKey, KeyPtr& result) { return Create(hive, {}, subKey, result); }

long OpenKey(Hive hive, UStringView subKey, KeyPtr& result) { return Open(hive, {}, subKey, result); }

long QueryValue(const Key& key, UStringView valueName, std::uint32_t* type, std::vector<std::byte>* data) {
    if (regfile::KeyPathProblem(key.Path())) return ERROR_INVALID_PARAMETER;
    return ReadHive(key.InHive(), [&](const regfile::Hive& hive) {
        const regfile::Key* found = hive.Find(key.Path());
        const regfile::Value* value = found ? found->FindValue(valueName) : nullptr;
        if (!value) return ERROR_FILE_NOT_FOUND;
        if (type) *type = value->type;
        if (data) *data = value->data;
        return ERROR_SUCCESS;
    });
}

long SetValue(const Key& key, UStringView valueName, std::uint32_t type, std::span<const std::byte> data) {
    if (regfile::KeyPathProblem(key.Path()) || regfile::ValueNameProblem(valueName)) return ERROR_INVALID_PARAMETER;
    return ChangeHive(key.InHive(), [&](regfile::Hive& hive, bool& changed) {
        regfile::Key* found = hive.Find(key.Path());
        if (!found) return ERROR_FILE_NOT_FOUND;
        changed = found->SetValue(valueName, type, std::vector<std::byte>(data.begin(), data.end()));
        return ERROR_SUCCESS;
    });
}

}  // namespace platform::registry
