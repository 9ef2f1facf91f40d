#include "network/save_download.h"

#include "platform/files.h"

namespace {

void SaveSpilled(platform::TempFile& file, UStringView path) {
    // A rename would pass where a write is refused (a read-only file in a writable folder), and
    // a write is what the save promises: the file is created first, as a write would.
    platform::WriteFileBytes(path, {});
    try {
        if (!file.MoveTo(path)) file.CopyTo(path);
    } catch (...) {
        platform::DeleteFile(path);
        throw;
    }
}

}  // namespace

void SaveDownload(TDownloadStream& stream, UStringView path) {
    struct ClearAtEnd {
        TDownloadStream& stream;
        ~ClearAtEnd() { stream.Clear(); }
    } clearAtEnd{stream};
    if (stream.Spilled()) return SaveSpilled(stream.File(), path);
    platform::WriteFileFrom(path, [&stream](const platform::FilePieceWriter& write) { stream.InMemory().MoveOut(write); });
}
