#pragma once
// The file the window hands over, copied where it will go (beside the installed file, or in a
// folder of the helper's own), in a folder only administrators write: what is checked there is what
// is installed, and nobody else can change it in between. Deleted again unless it was moved into
// place.
#include <cstdint>

#include "base/ustring.h"
#include "platform/crypto.h"
#include "platform/helper_channel.h"

class StagedFile {
public:
    // Copies the handed file, as far as its size when it was handed over, into a new file at path,
    // taking the SHA-256 of the bytes written on a thread beside the copy. Raises EInstallTransfer
    // or platform::EHelperChannelError when the file ends early or cannot be read, EStreamError
    // when the copy cannot be written; no file is left then.
    StagedFile(UString path, platform::HandedFile& handed);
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
