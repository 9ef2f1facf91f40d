#pragma once
// What each system gives the policy of the processes' own temporary folders (own_temp_folder.cpp):
// where they live, the lock that says a folder's process still runs, and the removal of a folder.
// Folders are full paths as the system names them.
#include <chrono>
#include <memory>
#include <vector>

#include "base/ustring.h"

namespace platform::temp_folders {

// The folder the processes' own folders live in.
UString Root();
// Makes the root when it is missing; a root that cannot be made shows when its folder cannot.
void MakeRoot(UStringView root);
// The folders directly inside root.
std::vector<UString> FoldersIn(UStringView root);
// The path of name inside folder.
UString Inside(UStringView folder, UStringView name);
// The number of this process, which the names of its folders carry.
unsigned long ProcessNumber();

enum class LockState {
    Held,     // its process runs (or the lock cannot be looked at)
    Free,     // its process has ended, however it ended
    Missing,  // there is no lock: its process died while making the folder, or has only just made it
};
LockState LockOf(UStringView folder);
// Whether the folder was last changed longer ago than age; false when that cannot be told.
bool UnchangedFor(UStringView folder, std::chrono::seconds age);
// Removes the folder and everything in it, as far as it can.
void RemoveTree(UStringView folder);

// The lock of a folder of this process's own, held for as long as the object lives.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};
// Makes the folder, which is not there yet, with its lock held: no sweep can see that lock free
// while this process lives. Nothing, and no folder left, when either cannot be made.
std::unique_ptr<FolderLock> MakeLockedFolder(UStringView folder);
// Whether the folder still has its lock file: someone may have removed the folder meanwhile.
bool LockInPlace(UStringView folder);

}  // namespace platform::temp_folders
