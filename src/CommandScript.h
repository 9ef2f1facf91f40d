#pragma once
// Command scripts: the small ".bat" files the commands write into the download folder and hand
// to the shell to run elevated, never waiting for them.
#include <vector>

#include "base/ustring.h"
#include "platform/shell.h"

// A path as a command script is to carry it. A script is written in the ANSI code page, so a path
// with a character the page cannot hold would name another file: that raises EFCreateError
// "Cannot create file "<script>". ..." naming both, before anything is written.
UString ScriptablePath(UStringView scriptPath, UStringView path);

// Writes the lines in one piece, each followed by CR LF, in the ANSI code page without a
// byte-order mark, replacing any file of that name. Every "%" is written "%%", so that the
// command processor runs the lines as given whatever the paths in them hold. Raises
// EFCreateError "Cannot create file "%s". %s".
void WriteCommandScript(UStringView scriptPath, const std::vector<UString>& lines);

// Hands the script to the shell with the verb "runas", which asks for elevation; whether it ran
// is never known.
void RunCommandScript(platform::WindowHandle owner, UStringView scriptPath);
