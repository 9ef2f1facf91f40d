#pragma once
// Command scripts: the small ".bat" files the commands write into the download folder and hand
// to the shell to run elevated, never waiting for them.
#include <vector>

#include "base/ustring.h"
#include "platform/shell.h"

// Writes the lines in one piece, each followed by CR LF, in the ANSI code page without a
// byte-order mark, replacing any file of that name. Every "%" is written "%%", so that the
// command processor runs the lines as given whatever the paths in them hold. Raises
// EFCreateError "Cannot create file "%s". %s".
void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines);

// Hands the script to the shell with the verb "runas", which asks for elevation; whether it ran
// is never known.
void RunCommandScript(platform::WindowHandle owner, UStringView scriptPath);
