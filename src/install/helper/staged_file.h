#pragma once
// The bytes the window hands over, written where they will go (beside the installed file, or in a
// folder of the helper's own), in a folder only administrators write: what is checked there is what
// is installed, and nobody else can change it in between. Deleted again unless it was moved into
// place.
#include <cstdint>

#include "base/ustring.h"
#include "install/helper/window_connection.h"
#include "platform/crypto.h"

class StagedFile {
public:
    // Receives size bytes from the window into a new file at path, taking their SHA-256 as they are
    // written. Raises EInstallTransfer or platform::EHelperChannelError when the transfer ends
    // early or breaks, EStreamError when the file cannot be written; no file is left then.
    StagedFile(UString path, WindowConnection& window, std::uint64_t size);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const UString& Path() const { return path_; }
    const platform::Sha256Digest& Digest() const { return digest_; }
    // Puts the file in the target's place (platform::MoveFileOver, which raises EFCreateError and
    // then leaves it here to be deleted).
    void MoveOver(UStringView target);

private:
    UString path_;
    platform::Sha256Digest digest_{};
    bool moved_ = false;
};
