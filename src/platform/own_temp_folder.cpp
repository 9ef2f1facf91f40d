// The process's own folder for temporary files, and the sweep of the folders that ended processes
// left, over each system's primitives (temp_folders.h).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/random_tag.h"
#include "platform/temp_files.h"
#include "platform/temp_folders.h"

namespace platform {

namespace {

using namespace temp_folders;

// A folder whose lock never came belongs to a process that died while making it, once it is this
// old; a younger one may be a living process's on its way to taking the lock.
constexpr std::chrono::seconds kUnlockedFolderAge = std::chrono::minutes(1);

bool Stale(UStringView folder) {
    switch (LockOf(folder)) {
    case LockState::Free:
        return true;
    case LockState::Missing:
        return UnchangedFor(folder, kUnlockedFolderAge);
    case LockState::Held:
        break;
    }
    return false;
}

// The process's own folders are safe from it: their locks are held.
void RemoveStaleIn(UStringView root) {
    for (const UString& folder : FoldersIn(root))
        if (Stale(folder)) RemoveTree(folder);
}

class OwnFolder {
public:
    explicit OwnFolder(const UString& root) {
        MakeRoot(root);
        RemoveStaleIn(root);
        for (int attempt = 0; attempt < 100 && !lock_; ++attempt) {
            path_ = Inside(root, FromUtf8("p" + std::to_string(ProcessNumber()) + "-" + RandomTag()));
            lock_ = MakeLockedFolder(path_);
        }
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    // At a normal end the folder goes with the process; a killed process leaves it to the next.
    ~OwnFolder() {
        if (!lock_) return;
        lock_.reset();
        RemoveTree(path_);
    }

    bool Usable() const { return lock_ && LockInPlace(path_); }
    const UString& Path() const { return path_; }

private:
    UString path_;
    std::unique_ptr<FolderLock> lock_;
};

}  // namespace

UString OwnTempFolder() {
    static std::mutex mutex;
    static std::map<UString, std::unique_ptr<OwnFolder>> folders;  // one per root the process sees
    const std::lock_guard lock(mutex);
    const UString root = Root();
    auto& folder = folders[root];
    if (!folder || !folder->Usable()) {
        folder.reset();
        folder = std::make_unique<OwnFolder>(root);
    }
    return folder->Path();
}

void RemoveStaleTempFolders() { RemoveStaleIn(Root()); }

}  // namespace platform
