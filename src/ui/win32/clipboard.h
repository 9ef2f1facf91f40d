#pragma once
// The system's clipboard: its text, and a file beside the text.
#include "base/ustring.h"

namespace ui::win32 {

// Empty when the clipboard holds no text or another program keeps it open.
UString ReadClipboardText();
// Replaces what the clipboard holds with the text and, unless file is empty, the file (a full
// path) as the shell's list of files, which a folder pastes as a copy and a mail as an
// attachment. Nothing changes when another program keeps the clipboard open.
void WriteClipboard(UStringView text, UStringView file);

}  // namespace ui::win32
