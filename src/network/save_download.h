#pragma once
// Saving a finished download to its file, the step every download command ends with.
#include "base/ustring.h"
#include "network/download_stream.h"

// Creates the file or replaces its content with the whole of the stream, which is empty
// afterwards on every path. A body held in memory is written; one held in a temporary file is
// moved into place when the file is on the same volume, else copied by the system. Either way
// the file must take a write: a missing or read-only folder, or a file that cannot be replaced,
// raises EFCreateError "Cannot create file "%s". %s"; a file that cannot be written to the end
// raises EWriteError and is not left behind half written.
void SaveDownload(TDownloadStream& stream, UStringView path);
